# Each target installs the Debian packages that it lacks, builds into build/ and runs.

JOBS ?= $(shell nproc)
FUZZ_SECONDS ?= 30

.PHONY: demo test dll bench stress fuzz format tidy clean windows

demo: windows
	tools/install-packages run demo
	cmake --build --preset windows --target CvDMFT cvdmft-host
	tools/demo

test: windows
	tools/install-packages run native format
	tools/format --check
	tools/check-includes
	cmake --preset native
	cmake --build --preset native
	ctest --preset native -j $(JOBS)
	cmake --build --preset windows
	ctest --preset windows -j $(JOBS)

dll: windows
	cmake --build --preset windows --target CvDMFT

bench: windows
	tools/install-packages run native bench
	cmake --preset bench
	cmake --build --preset bench
	cmake --build --preset windows --target dll-bench
	build/bench/bin/pixel-bench --benchmark_min_time=0.1
	tools/bench

stress: windows
	tools/install-packages run
	tools/stress

fuzz:
	tools/install-packages build native fuzz
	cmake --preset fuzz
	cmake --build --preset fuzz
	tools/fuzz $(FUZZ_SECONDS)

format:
	tools/install-packages format
	tools/format

tidy: windows
	tools/install-packages tidy
	JOBS=$(JOBS) tools/tidy

clean:
	rm -rf build

windows:
	tools/install-packages build
	tools/build-windows-libraries
	cmake --preset windows
