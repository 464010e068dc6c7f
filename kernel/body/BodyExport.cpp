#include "kora/body/BodyExport.h"

#include <BRepBuilderAPI_Copy.hxx>
#include <BRepMesh_IncrementalMesh.hxx>
#include <IFSelect_ReturnStatus.hxx>
#include <Interface_Static.hxx>
#include <Message.hxx>
#include <Message_Messenger.hxx>
#include <Message_PrinterOStream.hxx>
#include <STEPCAFControl_Writer.hxx>
#include <STEPControl_Writer.hxx>
#include <TCollection_ExtendedString.hxx>
#include <TDataStd_Name.hxx>
#include <TDocStd_Document.hxx>
#include <XCAFApp_Application.hxx>
#include <XCAFDoc_DocumentTool.hxx>
#include <XCAFDoc_ShapeTool.hxx>
#include <StlAPI_Writer.hxx>

#include <mutex>

#include "kora/body/Body.h"
#include "kora/body/MeshParameter.h"
#include "kora/body/occ/BodyAccess.h"
#include "kora/body/occ/Convert.h"
#include "kora/body/occ/Guard.h"
#include "kora/body/occ/Triangulate.h"

namespace kora {
namespace {

// Takes Open CASCADE's console printers off its default messenger for the
// life of the object and puts them back afterwards.
class CQuietMessenger {
 public:
  CQuietMessenger() : m_lock(Mutex()) {
    const Handle(Message_Messenger)& messenger = Message::DefaultMessenger();
    for (Message_SequenceOfPrinters::Iterator it(messenger->Printers()); it.More(); it.Next())
      if (it.Value()->IsKind(STANDARD_TYPE(Message_PrinterOStream))) m_removed.Append(it.Value());
    messenger->RemovePrinters(STANDARD_TYPE(Message_PrinterOStream));
  }
  ~CQuietMessenger() {
    for (Message_SequenceOfPrinters::Iterator it(m_removed); it.More(); it.Next())
      Message::DefaultMessenger()->AddPrinter(it.Value());
  }
  CQuietMessenger(const CQuietMessenger&) = delete;
  CQuietMessenger& operator=(const CQuietMessenger&) = delete;

 private:
  static std::mutex& Mutex() {
    static std::mutex mutex;
    return mutex;
  }
  std::lock_guard<std::mutex> m_lock;
  Message_SequenceOfPrinters m_removed;
};

const char* const kNoBody = "a body missing or empty";
const char* const kNotWritten = "the file could not be written";

}  // namespace

bool WriteStep(const std::vector<const CBody*>& bodies, const std::string& path) {
  const char* const name = "WriteStep";
  if (bodies.empty() || path.empty()) return Failed(name, "no bodies or no path", false);
  for (const CBody* body : bodies)
    if (!body || body->IsEmpty()) return Failed(name, kNoBody, false);
  return Guarded(name, [&] {
    CQuietMessenger quiet;
    STEPControl_Writer writer;
    Interface_Static::SetCVal("write.step.unit", "MM");
    for (const CBody* body : bodies)
      if (writer.Transfer(CBodyAccess::Get(*body), STEPControl_AsIs) != IFSelect_RetDone)
        return Failed(name, "a body could not be put into STEP", false);
    if (writer.Write(path.c_str()) != IFSelect_RetDone) return Failed(name, kNotWritten, false);
    return true;
  });
}

bool WriteStep(const std::vector<const CBody*>& bodies, const std::vector<std::string>& names,
               const std::string& path) {
  const char* const name = "WriteStep";
  if (bodies.empty() || path.empty()) return Failed(name, "no bodies or no path", false);
  if (names.size() != bodies.size()) return Failed(name, "not one name per body", false);
  for (const CBody* body : bodies)
    if (!body || body->IsEmpty()) return Failed(name, kNoBody, false);
  return Guarded(name, [&] {
    CQuietMessenger quiet;
    // Names travel through a document of shapes, as Open CASCADE's STEP
    // writer takes them only from there.
    Handle(TDocStd_Document) document;
    XCAFApp_Application::GetApplication()->NewDocument("MDTV-XCAF", document);
    const Handle(XCAFDoc_ShapeTool) shapes = XCAFDoc_DocumentTool::ShapeTool(document->Main());
    for (std::size_t i = 0; i < bodies.size(); ++i) {
      const TDF_Label label = shapes->AddShape(CBodyAccess::Get(*bodies[i]), false);
      TDataStd_Name::Set(label, TCollection_ExtendedString(names[i].c_str(), true));
    }
    Interface_Static::SetCVal("write.step.unit", "MM");
    STEPCAFControl_Writer writer;
    writer.SetNameMode(true);
    const bool transferred = writer.Transfer(document, STEPControl_AsIs);
    const bool written = transferred && writer.Write(path.c_str()) == IFSelect_RetDone;
    XCAFApp_Application::GetApplication()->Close(document);
    if (!transferred) return Failed(name, "a body could not be put into STEP", false);
    if (!written) return Failed(name, kNotWritten, false);
    return true;
  });
}

bool WriteStl(const CBody* body, const CMeshParameter& mesh, const std::string& path) {
  const char* const name = "WriteStl";
  if (!body || body->IsEmpty()) return Failed(name, kNoBody, false);
  if (path.empty()) return Failed(name, "no path", false);
  return Guarded(name, [&] {
    // Mesh a copy, so that the body carries no triangulation.
    const TopoDS_Shape shape = BRepBuilderAPI_Copy(CBodyAccess::Get(*body), true, false).Shape();
    CMeshSettings request;
    request.deflection = mesh.DistanceTolerance();
    request.angle = mesh.AngleTolerance();
    request.relative = mesh.GetKind() == CMeshParameter::kRelative;
    const CMeshSettings s = Bounded(request, ShapeBox(shape).Diagonal());
    BRepMesh_IncrementalMesh mesher(shape, s.deflection, false, s.angle, false);
    if (!mesher.IsDone()) return Failed(name, "the body could not be meshed", false);
    StlAPI_Writer writer;
    writer.ASCIIMode() = false;
    if (!writer.Write(shape, path.c_str())) return Failed(name, kNotWritten, false);
    return true;
  });
}

}  // namespace kora
