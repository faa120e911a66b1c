// Frames in files. The path "-" is standard input or output, which must be binary. Failures throw.
#pragma once

#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>
#include <vector>

#include "host/frame.h"

namespace cvdmft::host {

using File = std::unique_ptr<std::FILE, int (*)(std::FILE*)>;

// Reads frames from files in turn, round and round.
class FrameReader {
public:
    // A length of 0 makes each file one frame.
    FrameReader(std::vector<std::filesystem::path> paths, size_t frameLength);

    // Gives nothing at the end of a pipe that was too long to be kept for another round.
    std::optional<ByteString> Next();

private:
    std::optional<ByteString> ReadFrame();
    std::optional<ByteString> NextOfPipe();

    std::vector<std::filesystem::path> m_paths;
    size_t m_frameLength;
    size_t m_current = 0;
    File m_file;
    std::vector<ByteString> m_kept;
    size_t m_pipedBytes = 0;
};

class FrameWriter {
public:
    explicit FrameWriter(const std::filesystem::path& path);

    void Write(const ByteString& frame);

private:
    File m_file;
};

}  // namespace cvdmft::host
