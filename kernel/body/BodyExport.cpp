/*
 * Writes bodies to a STEP file in one of two ways. Plain shapes go straight into a STEP writer,
 * one transfer for each body; bodies with names or colours go first into a document, which a
 * second writer then transfers. The overload taking a list of names only packs its arguments and
 * calls the document version. In both ways the input is checked before any kernel call, the
 * transfer must succeed before the file is written, and failures are reported through Failed as
 * false.
 */
#include "kora/body/BodyExport.h"

#include <IFSelect_ReturnStatus.hxx>
#include <Interface_Static.hxx>
#include <STEPCAFControl_Writer.hxx>
#include <STEPControl_Writer.hxx>

#include "kora/body/Body.h"
#include "kora/body/occ/BodyAccess.h"
#include "kora/body/occ/ExportDocument.h"
#include "kora/body/occ/Guard.h"

namespace kora {
namespace {

const char* const kStep = "WriteStep";
const char* const kNoBody = "no body, a body missing or empty, or no path";
const char* const kNotWritten = "the file could not be written";
const char* const kNotTransferred = "a body could not be put into STEP";

}  // namespace

bool WriteStep(const std::vector<const CBody*>& bodies, const std::string& path) {
  if (bodies.empty() || path.empty()) return Failed(kStep, kNoBody, false);
  for (const CBody* body : bodies)
    if (!body || body->IsEmpty()) return Failed(kStep, kNoBody, false);
  return Guarded(kStep, [&] {
    // Declared first so that it lives until the lambda returns and covers both the transfer and
    // the write.
    CQuietMessenger quiet;
    STEPControl_Writer writer;
    // This setting is global to Open CASCADE and stays in force after the call.
    Interface_Static::SetCVal("write.step.unit", "MM");
    for (const CBody* body : bodies)
      if (writer.Transfer(CBodyAccess::Get(*body), STEPControl_AsIs) != IFSelect_RetDone)
        return Failed(kStep, kNotTransferred, false);
    if (writer.Write(path.c_str()) != IFSelect_RetDone) return Failed(kStep, kNotWritten, false);
    return true;
  });
}

bool WriteStep(const std::vector<const CBody*>& bodies, const std::vector<std::string>& names,
               const std::string& path) {
  // Must come before the loop, which reads a name for each body's index.
  if (names.size() != bodies.size()) return Failed(kStep, "not one name per body", false);
  // The colour keeps its default, kNoColour, so this overload adds names alone.
  std::vector<SExportedBody> named(bodies.size());
  for (std::size_t i = 0; i < bodies.size(); ++i) {
    named[i].body = bodies[i];
    named[i].name = names[i];
  }
  return WriteStep(named, path);
}

bool WriteStep(const std::vector<SExportedBody>& bodies, const std::string& path, CExportProgress* progress) {
  if (!Exportable(bodies, path)) return Failed(kStep, kNoBody, false);
  return Guarded(kStep, [&] {
    CQuietMessenger quiet;
    // Names and colours travel through a document of shapes, as Open
    // CASCADE's STEP writer takes them only from there.
    CExportDocument document;
    // The body pointers are followed without a test here; Exportable has to run first.
    for (const SExportedBody& exported : bodies) document.Add(CBodyAccess::Get(*exported.body), exported);
    Interface_Static::SetCVal("write.step.unit", "MM");
    STEPCAFControl_Writer writer;
    writer.SetNameMode(true);
    writer.SetColorMode(true);
    Handle(CProgressRelay) relay = new CProgressRelay(progress);
    // A stop asked for through progress counts as a failure even when the transfer itself reports
    // success, and nothing is written then.
    if (!writer.Transfer(document.Document(), STEPControl_AsIs, nullptr, relay->Start()) || relay->UserBreak())
      return Failed(kStep, kNotTransferred, false);
    if (writer.Write(path.c_str()) != IFSelect_RetDone) return Failed(kStep, kNotWritten, false);
    return true;
  });
}

}  // namespace kora
