/*
 * Gathers bodies as labelled shapes in an XCAF document and supplies the input check, console
 * silencing and progress relay that surround a write. The document is opened by its constructor,
 * filled by one Add per shape and closed by its destructor. Open CASCADE's default messenger is
 * shared by the whole process, so the silencing holds a mutex from construction until the printers
 * are back.
 */
#include "kora/body/occ/ExportDocument.h"

#include <Message.hxx>
#include <Message_Messenger.hxx>
#include <Message_PrinterOStream.hxx>
#include <Quantity_Color.hxx>
#include <TCollection_ExtendedString.hxx>
#include <TDataStd_Name.hxx>
#include <XCAFApp_Application.hxx>
#include <XCAFDoc_ColorTool.hxx>
#include <XCAFDoc_DocumentTool.hxx>
#include <XCAFDoc_ShapeTool.hxx>

#include "kora/body/Body.h"

namespace kora {
namespace {

std::mutex& MessengerMutex() {
  static std::mutex mutex;
  return mutex;
}

}  // namespace

CQuietMessenger::CQuietMessenger() : m_lock(MessengerMutex()) {
  const Handle(Message_Messenger)& messenger = Message::DefaultMessenger();
  // The printers are noted before they are removed, because RemovePrinters does not hand them back
  // for the destructor to restore.
  for (Message_SequenceOfPrinters::Iterator it(messenger->Printers()); it.More(); it.Next())
    if (it.Value()->IsKind(STANDARD_TYPE(Message_PrinterOStream))) m_removed.Append(it.Value());
  messenger->RemovePrinters(STANDARD_TYPE(Message_PrinterOStream));
}

CQuietMessenger::~CQuietMessenger() {
  for (Message_SequenceOfPrinters::Iterator it(m_removed); it.More(); it.Next())
    Message::DefaultMessenger()->AddPrinter(it.Value());
}

CExportDocument::CExportDocument() { XCAFApp_Application::GetApplication()->NewDocument("MDTV-XCAF", m_document); }

CExportDocument::~CExportDocument() { XCAFApp_Application::GetApplication()->Close(m_document); }

void CExportDocument::Add(const TopoDS_Shape& shape, const SExportedBody& body) {
  // The false keeps a compound as one shape instead of expanding it into an assembly.
  const TDF_Label label = XCAFDoc_DocumentTool::ShapeTool(m_document->Main())->AddShape(shape, false);
  if (!body.name.empty()) TDataStd_Name::Set(label, TCollection_ExtendedString(body.name.c_str(), true));
  if (body.colour == SExportedBody::kNoColour) return;
  // The colour is packed as 0xRRGGBB: 0xFF8000 gives 255/255, 128/255 and 0/255, that is 1, 0.502
  // and 0.
  const auto channel = [&](int shift) { return ((body.colour >> shift) & 0xFF) / 255.0; };
  const Quantity_Color colour(channel(16), channel(8), channel(0), Quantity_TOC_sRGB);
  XCAFDoc_DocumentTool::ColorTool(m_document->Main())->SetColor(label, colour, XCAFDoc_ColorGen);
}

void CProgressRelay::Show(const Message_ProgressScope&, const Standard_Boolean) {
  // Once Advance has returned false it is not called again, and UserBreak keeps answering true.
  if (m_progress && !m_stopped && !m_progress->Advance(GetPosition())) m_stopped = true;
}

bool Exportable(const std::vector<SExportedBody>& bodies, const std::string& path) {
  if (bodies.empty() || path.empty()) return false;
  for (const SExportedBody& exported : bodies)
    if (!exported.body || exported.body->IsEmpty()) return false;
  return true;
}

}  // namespace kora
