#pragma once
// Internal to kernel/body: what the writers of names, colours and meshes share.
#include <Message_ProgressIndicator.hxx>
#include <Message_SequenceOfPrinters.hxx>
#include <TDF_Label.hxx>
#include <TDocStd_Document.hxx>
#include <TopoDS_Shape.hxx>

#include <mutex>
#include <string>

#include "kora/body/BodyExport.h"

namespace kora {

// Takes Open CASCADE's console printers off its default messenger for the
// life of the object and puts them back afterwards. One at a time in the
// process, as the messenger is shared.
class CQuietMessenger {
 public:
  CQuietMessenger();
  ~CQuietMessenger();
  CQuietMessenger(const CQuietMessenger&) = delete;
  CQuietMessenger& operator=(const CQuietMessenger&) = delete;

 private:
  std::lock_guard<std::mutex> m_lock;
  Message_SequenceOfPrinters m_removed;
};

// A document of free shapes, each with a name and a colour, as Open
// CASCADE's exchange writers take them; closed when the object goes.
class CExportDocument {
 public:
  CExportDocument();
  ~CExportDocument();
  CExportDocument(const CExportDocument&) = delete;
  CExportDocument& operator=(const CExportDocument&) = delete;

  void Add(const TopoDS_Shape& shape, const SExportedBody& body);
  const Handle(TDocStd_Document)& Document() const { return m_document; }

 private:
  Handle(TDocStd_Document) m_document;
};

// Hands Open CASCADE's progress to a CExportProgress (which may be null)
// and stops the work when it asks.
class CProgressRelay : public Message_ProgressIndicator {
 public:
  explicit CProgressRelay(CExportProgress* progress) : m_progress(progress) {}
  void Show(const Message_ProgressScope& scope, const Standard_Boolean force) override;
  Standard_Boolean UserBreak() override { return m_stopped; }

 private:
  CExportProgress* m_progress;
  bool m_stopped = false;
};

// Null bodies, empty bodies and a missing path are refused before anything is written.
bool Exportable(const std::vector<SExportedBody>& bodies, const std::string& path);

}  // namespace kora
