#pragma once
// Whole files as bytes, for comparing what a test installed with where it came from: a file of
// the host (a fixture, a built library) and a file as the program under test sees it.

#include <fstream>
#include <iterator>
#include <string>

#include "core/AnsiString.h"
#include "platform/FileStream.h"

// A file of the host by its host path; empty when it cannot be read.
inline std::string ReadHostFile(const std::string &path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// A file by its Windows path; raises when it cannot be read whole.
inline std::string ReadFile(const AnsiString &path)
{
    TFileStream file(path, TFileStream::fmOpenRead);
    std::string bytes(file.Size(), '\0');
    file.ReadExact(bytes.data(), bytes.size(), "test file");
    return bytes;
}
