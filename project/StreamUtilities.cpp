#include "tova/StreamUtilities.h"

#include <QBuffer>
#include <QByteArray>
#include <cstring>
#include <deque>

#include "platform/zip/ZipStream.h"

namespace {

// Runs a zip function from a copy of the content of `s` into memory.
template <class ZipFunction>
bool transform(const CStream* s, ZipFunction run, bool requireZip, QByteArray& result) {
  // A copy of the content, so that the stream can be rewritten from it.
  QByteArray content(s->GetBuffer(), s->GetUsedLen());
  QBuffer input(&content);
  QBuffer output(&result);
  if (!input.open(QIODevice::ReadOnly) || !output.open(QIODevice::ReadWrite)) return false;
  if (requireZip && !isZipStream(&input)) return false;
  return run(&input, &output, QString());
}

// Replaces the buffer of `s` by `bytes`, between its two rewrite calls.
bool rewrite(CStream* s, const QByteArray& bytes) {
  s->BeforeRewrite();
  const bool ok = s->SetLength(bytes.size()) && s->SetUsedLen(bytes.size());
  if (ok && !bytes.isEmpty()) std::memcpy(s->GetBuffer(), bytes.constData(), bytes.size());
  s->AfterRewrite();
  return ok;
}

}  // namespace

bool zipCStream(CStream* s) {
  QByteArray zipped;
  return s && transform(s, zipStream, false, zipped) && rewrite(s, zipped);
}

bool unZipCStream(CStream* in, CStream* out) {
  QByteArray expanded;
  return in && out && transform(in, unZipStream, true, expanded) && rewrite(out, expanded);
}

void copyCompilerInclude(CDatabase* from, CDatabase* to, CCompilerErrorList& errors,
                         bool overwrite) {
  // A database already holds its own includes; copying onto itself would
  // only rewrite each code with itself while it is pinned.
  if (!from || !to || from == to) return;
  for (int i = 0; i < from->CompilerIncludeCount(); ++i) {
    const CCompilerInclude* include = from->GetCompilerInclude(i);
    const std::wstring name = include->GetName().toStdWString();
    CCompilerInclude* existing = to->FindCompilerInclude(name.c_str());
    CBlock* block = include->GetBlock();
    const FileAddress address = include->GetCodeAddress();
    const wchar_t* code = block->GetData(address);
    if (!existing) {
      to->AddCompilerInclude(name.c_str(), code, errors, true);
    } else if (overwrite && !existing->SetCode(code)) {
      errors.Add(include->GetName(), QStringLiteral("The code could not be replaced."));
    }
    if (code) block->ReleaseData(address, false, false);
  }
}

void setTempNodeType(CSceneNode* node, CVisualNode::EnTempNodeType type) {
  if (auto* root = dynamic_cast<CGroupNode*>(node)) {
    std::deque<CGroupNode*> groups{root};
    while (!groups.empty()) {
      CGroupNode* group = groups.front();
      groups.pop_front();
      for (int i = 0; i < group->GetChildCount(); ++i) {
        CSceneNode* child = group->GetChild(i);
        if (auto* childGroup = dynamic_cast<CGroupNode*>(child))
          groups.push_back(childGroup);
        else if (auto* visual = dynamic_cast<CVisualNode*>(child))
          visual->SetTempNodeType(type);
      }
    }
  }
  if (auto* visual = dynamic_cast<CVisualNode*>(node)) visual->SetTempNodeType(type);
}

void outputDebugStr() {}
