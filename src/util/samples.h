#pragma once

#include <optional>

#include "util/com_ptr.h"

namespace cvdmft {

// Null if the sample has none.
ComPtr<IMFMediaBuffer> FirstBufferOf(IMFSample& sample);
// The bytes in use in all of the sample's buffers; 0 if it cannot be told.
size_t FrameLengthOf(IMFSample& sample);
std::optional<LONGLONG> TimeOf(IMFSample& sample);

// The time and the duration, each if the source has it.
void CopyTimes(IMFSample& source, IMFSample& target);

// Makes `buffer` the sample's only one.
HRESULT ReplaceBuffers(IMFSample& sample, IMFMediaBuffer* buffer);
// Puts in place of `sample` a new one with its attributes and times, and with `buffer`. The old sample is not
// changed, so it may belong to an allocator. After a failure it stays in place.
HRESULT ReplaceSample(ComPtr<IMFSample>& sample, IMFMediaBuffer* buffer);

// One ProcessOutput: into `sample`, or into one of the transform's own if it is null. Null after a failure.
HRESULT PullOutput(IMFTransform& transform, DWORD streamId, ComPtr<IMFSample>& sample);

}  // namespace cvdmft
