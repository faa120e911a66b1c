#!/usr/bin/env bash
# Runs tools/cvdmft-host as a user would: from another folder, with Linux paths and pipes.
set -Eeuo pipefail

host=$(dirname "$(readlink -f "$0")")/../../tools/cvdmft-host
folder=$(mktemp -d --suffix=' é')
trap 'rm -rf "$folder"' EXIT
trap 'echo "line $LINENO failed with exit code $?: $BASH_COMMAND"; tail -n 5 log' ERR
cd "$folder"

capture() { "$host" capture "$@" 2>log; }
plain=(--camera plain --type YUY2:64x48)
frame=$((64 * 48 * 2))
head -c $((3 * frame)) /dev/urandom >in.yuy2

# Any byte passes, line ends and end-of-file marks included, and the input is looped.
capture "${plain[@]}" --frames 7 --input in.yuy2 --output "$folder/out.yuy2"
{ cat in.yuy2 in.yuy2 && head -c $frame in.yuy2; } >looped.yuy2
cmp looped.yuy2 out.yuy2
grep -Eqx 'in=7 out=7 dropped=0 median_ms=[0-9]+\.[0-9]{2} p99_ms=[0-9]+\.[0-9]{2} peak_mb=[1-9][0-9]*' log
cat in.yuy2 | capture "${plain[@]}" --frames 7 --input - --output - | cmp - looped.yuy2
for format in NV12:$((64 * 48 * 3 / 2)) RGB24:$((64 * 48 * 3)) L8:$((64 * 48)); do
    head -c $((2 * ${format#*:})) /dev/urandom >in.raw
    capture --camera plain --type "${format%:*}:64x48" --frames 2 --input in.raw --output - | cmp - in.raw
done

# JPEG files are sent in turn, as they are.
capture --camera plain --type MJPG:64x48 --frames 1 --output a.jpg
capture --camera ptz --type MJPG:64x48 --frames 1 --set zoom=200 --output b.jpg
capture --camera plain --type MJPG:64x48 --frames 3 --input a.jpg --input b.jpg --output - | cmp - <(cat a.jpg b.jpg a.jpg)

# A setting takes effect, and does not outlast its run.
if cmp -s a.jpg b.jpg; then false; fi
capture --camera ptz --type MJPG:64x48 --frames 1 --output - | cmp - a.jpg

# Each control that --set names reaches the picture.
changes() {
    capture --camera "$1" --type YUY2:64x48 --frames 1 --output before.yuy2
    capture --camera "$1" --type YUY2:64x48 --frames 1 "${@:2}" --output after.yuy2
    if cmp -s before.yuy2 after.yuy2; then false; fi
}
changes ptz --set zoom=200 --set pan=5
changes ptz --set zoom=200 --set tilt=5
changes ptz --set roll=1
changes ptz --set mirror=1
changes ptz --set flip=1
changes privacy --set privacy=1
changes blur --set blur=1
capture --camera ptz --type YUY2:64x48 --frames 1 --set mirror=1 --set flip=1 --output both.yuy2
capture --camera ptz --type YUY2:64x48 --frames 1 --set roll=2 --output turned.yuy2
cmp both.yuy2 turned.yuy2

# The IR frames are neither delivered nor counted.
capture --camera blur --type YUY2:320x240 --frames 4 --set blur=1 --output out.yuy2
grep -q '^in=4 out=4 dropped=0 ' log
[[ $(stat -c %s out.yuy2) == $((4 * 320 * 240 * 2)) ]]

# A stored setting is there when the DLL starts: here the outline of the scene's face.
capture --camera plain --type YUY2:320x240 --frames 30 --output plain.yuy2
capture --camera plain --type YUY2:320x240 --frames 30 --store EnableFaceAE=1 --store ShowFaceROI=1 --output roi.yuy2
if cmp -s plain.yuy2 roi.yuy2; then false; fi

capture "${plain[@]}" --frames 1 --trace --output /dev/null
grep -qx '<DMFT> GENERAL_SUBSCRIBER device plug in.' log
tail -n 1 log | grep -q '^in=1 out=1 '

"$host" list --camera ptz >log
grep -q '^stream 0: YUY2:640x480 .* RGB24:1920x1080$' log
grep -qx 'control zoom=100..400' log

# Fails with one line that holds the first argument.
refuses() {
    if capture "${plain[@]}" --frames 1 --output out.yuy2 "${@:2}"; then false; fi
    [[ $(wc -l <log) == 1 ]] && grep -qF -- "$1" log
}
refuses 'blur-mjpeg' --camera webcam
refuses '--realtime' --fast
refuses 'YUY2 MJPG' --type RGB32:64x48
refuses 'MJPG:64x48' --source MJPG:64x48
refuses 'mirror=0..1' --set zoom=200
refuses 'NAME=VALUE' --store ShowFaceROI
refuses 'zoom=100..400' --camera ptz --set zoom=900
refuses 'missing.yuy2' --input missing.yuy2
refuses 'whole frame' --type YUY2:640x480 --input in.yuy2
