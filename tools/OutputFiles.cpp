/*
 * Keeps final and temporary names in two parallel lists. Add extends both, Commit checks the pairs
 * before its first rename, and the destructor removes the temporaries still listed.
 */
#include "OutputFiles.h"

#include <unistd.h>

#include <filesystem>
#include <fstream>

namespace tova_cli {

namespace fs = std::filesystem;

COutputFiles::~COutputFiles() {
  std::error_code ignored;
  for (const std::string& temporary : m_temporary) fs::remove(temporary, ignored);
}

std::string COutputFiles::Add(const std::string& finalPath) {
  const fs::path path(finalPath);
  const std::string temporary =
      (path.parent_path() / ("." + path.filename().string() + ".tmp" + std::to_string(getpid()))).string();
  m_final.push_back(finalPath);
  m_temporary.push_back(temporary);
  return temporary;
}

bool COutputFiles::Commit() {
  std::error_code error;
  for (std::size_t i = 0; i < m_temporary.size(); ++i)
    if (!fs::is_regular_file(m_temporary[i], error) || fs::is_directory(m_final[i], error)) return false;
  for (std::size_t i = 0; i < m_temporary.size(); ++i) {
    fs::rename(m_temporary[i], m_final[i], error);
    if (error) {
      // A run keeps all of its outputs or none: those renamed go too.
      for (std::size_t k = 0; k < i; ++k) fs::remove(m_final[k], error);
      // The temporaries not yet renamed are left to the destructor.
      return false;
    }
  }
  m_temporary.clear();
  return true;
}

bool WriteFileAtomically(const std::string& path, const char* bytes, std::size_t size) {
  COutputFiles files;
  {
    // The block closes the stream before Commit renames the file.
    std::ofstream out(files.Add(path), std::ios::binary);
    if (!out.write(bytes, static_cast<std::streamsize>(size)) || !out.flush()) return false;
  }
  return files.Commit();
}

}  // namespace tova_cli
