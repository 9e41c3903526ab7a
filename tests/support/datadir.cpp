/*
 * Gives a test its own copy of the data files by changing the working directory, which the whole
 * process shares. Objects alive together must therefore end in reverse order of creation, or the
 * older directory is restored too early.
 */
#include "support/datadir.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <stdexcept>

namespace fs = std::filesystem;

std::string shippedDataDir() {
    return MURK_DATA_DIR;
}

DataDir::DataDir() {
    // A name nobody else has: made here, or tried again.
    static std::mt19937_64 names{std::random_device{}()};
    const fs::path temporary = fs::temp_directory_path();
    // create_directory returns false both for a name already taken and for an error, so either
    // leads to another name, up to 100 tries.
    for (int attempt = 0; path_.empty(); ++attempt) {
        if (attempt == 100) {
            throw std::runtime_error("cannot make a temporary directory");
        }
        const fs::path made = temporary / ("murk-test-" + std::to_string(names()));
        std::error_code failed;
        if (fs::create_directory(made, failed)) {
            fs::permissions(made, fs::perms::owner_all, failed);
            path_ = made.generic_string();
        }
    }
    for (const auto& entry : fs::directory_iterator(shippedDataDir())) {
        fs::copy_file(entry.path(), fs::path(path_) / entry.path().filename());
    }
    oldCwd_ = fs::current_path().string();
    fs::current_path(path_);
}

DataDir::~DataDir() {
    // The error codes keep the destructor from throwing. The directory is left before it is
    // removed.
    std::error_code ignored;
    fs::current_path(oldCwd_, ignored);
    fs::remove_all(path_, ignored);
}

void DataDir::write(const std::string& name, const std::string& contents) const {
    std::ofstream out(file(name), std::ios::binary | std::ios::trunc);
    out << contents;
}

std::string DataDir::read(const std::string& name) const {
    std::ifstream in(file(name), std::ios::binary);
    std::ostringstream all;
    all << in.rdbuf();
    return all.str();
}

void DataDir::remove(const std::string& name) const {
    fs::remove(file(name));
}
