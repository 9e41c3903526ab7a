#pragma once

#include <string>

// A fresh working directory holding copies of the shipped data files, entered
// for the life of the object and removed after.
class DataDir {
  public:
    DataDir();
    ~DataDir();

    DataDir(const DataDir&) = delete;
    DataDir& operator=(const DataDir&) = delete;

    const std::string& path() const { return path_; }
    std::string file(const std::string& name) const { return path_ + "/" + name; }

    // Replaces a file of the directory with the given contents.
    void write(const std::string& name, const std::string& contents) const;
    std::string read(const std::string& name) const;
    void remove(const std::string& name) const;

  private:
    std::string path_;
    std::string oldCwd_;
};

// The checkout's data folder.
std::string shippedDataDir();
