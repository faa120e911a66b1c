#include "processors/library/buffer_dump.h"

#include <cstdio>
#include <memory>
#include <string>

namespace cvdmft {
namespace {

constexpr size_t kBytesPerLine = 16;

std::string SourceText(const std::string& name, ConstBytes bytes) {
    constexpr char kDigits[] = "0123456789abcdef";
    std::string text = "const unsigned int " + name + "_size = " + std::to_string(bytes.size()) + ";\n";
    text += "const unsigned char " + name + "[] = {";
    for (size_t index = 0; index < bytes.size(); ++index) {
        text += index % kBytesPerLine == 0 ? "\n    0x" : " 0x";
        text += {kDigits[bytes[index] / 16], kDigits[bytes[index] % 16], ','};
    }
    return text + "\n};\n";
}

}  // namespace

bool DumpBufferToFile(const std::wstring& path, ConstBytes bytes) {
    const std::unique_ptr<FILE, decltype(&std::fclose)> file(_wfopen(path.c_str(), L"wb"), std::fclose);
    return file && std::fwrite(bytes.data(), 1, bytes.size(), file.get()) == bytes.size() &&
           std::fflush(file.get()) == 0;
}

bool DumpBufferAsSource(const std::wstring& folder, FrameSize size, ConstBytes bytes) {
    const std::string name = "privacy_" + std::to_string(size.width) + "x" + std::to_string(size.height);
    const std::string text = SourceText(name, bytes);
    return DumpBufferToFile(folder + L"\\" + std::wstring(name.begin(), name.end()) + L".c",
                            {reinterpret_cast<const uint8_t*>(text.data()), text.size()});
}

}  // namespace cvdmft
