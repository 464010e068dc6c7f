#pragma once
#include <string>
#include <vector>

namespace tova_cli {

// Files written under temporary names in their own folder and renamed to
// their names only when every one of them is complete, so that a failed
// run leaves no output, whole or half-written. Temporaries not committed
// are removed when the set goes.
class COutputFiles {
 public:
  COutputFiles() = default;
  COutputFiles(const COutputFiles&) = delete;
  COutputFiles& operator=(const COutputFiles&) = delete;
  ~COutputFiles();

  // The temporary name to write the file of this final name under.
  std::string Add(const std::string& finalPath);
  // Renames every temporary to its name; false, with the temporaries and
  // any file already renamed removed, when one is missing, its name is
  // taken by a folder or a rename fails.
  bool Commit();
  const std::vector<std::string>& Names() const { return m_final; }

 private:
  std::vector<std::string> m_final;
  std::vector<std::string> m_temporary;
};

// Writes bytes through a temporary; false when it cannot.
bool WriteFileAtomically(const std::string& path, const char* bytes, std::size_t size);

}  // namespace tova_cli
