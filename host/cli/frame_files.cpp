/*
 * Reads frames from files or standard input and writes them to a file or standard output.
 * FrameReader::Next starts over by opening the next file when the current one runs dry. A pipe
 * cannot be opened again, so NextOfPipe keeps its frames in memory and replays them from there.
 */
#include "host/cli/frame_files.h"

#include <stdexcept>

namespace cvdmft::host {
namespace {

constexpr size_t kMaxKeptBytes = size_t{256} << 20;
constexpr size_t kMaxJpegBytes = size_t{64} << 20;

File OpenFile(const std::filesystem::path& path, std::FILE* standardStream) {
    if (path == "-") {
        // The deleter does nothing, so the standard stream stays open when its owner goes.
        return {standardStream, [](std::FILE*) { return 0; }};
    }
    File file(_wfopen(path.c_str(), standardStream == stdin ? L"rb" : L"wb"), std::fclose);
    if (!file) {
        throw std::runtime_error(path.string() + " cannot be opened");
    }
    return file;
}

// Fewer than `limit` bytes only at the end of the file.
ByteString ReadUpTo(std::FILE* file, size_t limit, size_t chunk) {
    ByteString bytes;
    // The end of a file shows only after a read that falls short, so a file of exactly `limit`
    // bytes leaves by the size test.
    while (bytes.size() < limit && !std::feof(file) && !std::ferror(file)) {
        const size_t length = bytes.size();
        bytes.resize(length + chunk);
        bytes.resize(length + std::fread(&bytes[length], 1, chunk, file));
    }
    return bytes;
}

[[noreturn]] void RefuseEmpty(const std::filesystem::path& path) {
    throw std::runtime_error(path.string() + " does not hold one whole frame");
}

}  // namespace

FrameReader::FrameReader(std::vector<std::filesystem::path> paths, size_t frameLength)
    : m_paths(std::move(paths)), m_frameLength(frameLength), m_file(OpenFile(m_paths.at(0), stdin)) {}

std::optional<ByteString> FrameReader::Next() {
    if (m_file.get() == stdin) {
        return NextOfPipe();
    }
    auto frame = ReadFrame();
    if (!frame) {
        // With a single path this gives 0 again, so the same file is reopened from its start.
        m_current = (m_current + 1) % m_paths.size();
        m_file = OpenFile(m_paths[m_current], stdin);
        frame = ReadFrame();
    }
    if (!frame) {
        RefuseEmpty(m_paths[m_current]);
    }
    return frame;
}

std::optional<ByteString> FrameReader::ReadFrame() {
    constexpr size_t kJpegChunk = 1 << 16;
    ByteString bytes = m_frameLength != 0 ? ReadUpTo(m_file.get(), m_frameLength, m_frameLength)
                                          : ReadUpTo(m_file.get(), kMaxJpegBytes, kJpegChunk);
    // A tail shorter than a frame is dropped: with frames of 100 bytes, a file of 250 gives two.
    return bytes.empty() || bytes.size() < m_frameLength ? std::nullopt : std::optional(std::move(bytes));
}

std::optional<ByteString> FrameReader::NextOfPipe() {
    auto frame = ReadFrame();
    m_pipedBytes += frame ? frame->size() : 0;
    // Past the limit the count never falls, so from then on frames are only passed through, and
    // the end of the pipe is the end of the input.
    if (m_pipedBytes > kMaxKeptBytes) {
        m_kept.clear();
        return frame;
    }
    if (frame) {
        return m_kept.emplace_back(std::move(*frame));
    }
    if (m_kept.empty()) {
        RefuseEmpty("standard input");
    }
    return m_kept[m_current++ % m_kept.size()];
}

FrameWriter::FrameWriter(const std::filesystem::path& path) : m_file(OpenFile(path, stdout)) {}

void FrameWriter::Write(const ByteString& frame) {
    // Flushed for each frame, so that a failure shows at the frame it concerns.
    if (std::fwrite(frame.data(), 1, frame.size(), m_file.get()) != frame.size() || std::fflush(m_file.get()) != 0) {
        throw std::runtime_error("the output cannot be written");
    }
}

}  // namespace cvdmft::host
