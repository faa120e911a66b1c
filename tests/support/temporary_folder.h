#pragma once

#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>

namespace cvdmft::test {

// An empty working directory for the rest of the block. On Linux a path such as "D:\x.txt" names a file in it.
class TemporaryFolder {
public:
    TemporaryFolder() {
        std::filesystem::create_directory(m_path);
        std::filesystem::current_path(m_path);
    }

    ~TemporaryFolder() {
        std::filesystem::current_path(m_previous);
        std::filesystem::remove_all(m_path);
    }

    TemporaryFolder(const TemporaryFolder&) = delete;
    TemporaryFolder& operator=(const TemporaryFolder&) = delete;

    bool IsEmpty() const { return std::filesystem::is_empty(m_path); }

    std::string Read(const std::string& name) const {
        std::ifstream file(m_path / name, std::ios::binary);
        return {std::istreambuf_iterator<char>(file), {}};
    }

private:
    std::filesystem::path m_previous = std::filesystem::current_path();
    std::filesystem::path m_path =
        std::filesystem::temp_directory_path() / ("cvdmft-" + std::to_string(std::random_device{}()));
};

}  // namespace cvdmft::test
