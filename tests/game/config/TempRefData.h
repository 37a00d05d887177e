#pragma once

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>

namespace testing_support {

// A throwaway assets folder with a refdata/ folder holding the given tables ("floor" -> refdata/floor.txt);
// no tables at all gives a game whose every table is missing. Removed again when the holder goes.
class TempRefData {
public:
    explicit TempRefData(const std::map<std::string, std::string>& tables = {}) {
        static int counter = 0;
        dir_ = std::filesystem::temp_directory_path() /
               ("strata-refdata-" + std::to_string(::getpid()) + "-" + std::to_string(++counter));
        std::filesystem::create_directories(dir_ / "refdata");
        for (auto& [name, text] : tables) {
            std::ofstream out(dir_ / "refdata" / (name + ".txt"), std::ios::binary);
            out << text;
        }
    }
    ~TempRefData() {
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }
    TempRefData(const TempRefData&) = delete;
    TempRefData& operator=(const TempRefData&) = delete;

    std::string assetsRoot() const { return dir_.string(); }

private:
    std::filesystem::path dir_;
};

}  // namespace testing_support
