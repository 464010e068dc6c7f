// The formats that hold triangles: STL and glTF binary, both from the
// triangles that CMeshParameter::GetMesh gives.
#include <BRep_Builder.hxx>
#include <Poly_Triangulation.hxx>
#include <RWGltf_CafWriter.hxx>
#include <RWMesh_CoordinateSystem.hxx>
#include <TColStd_IndexedDataMapOfStringString.hxx>
#include <TopoDS_Face.hxx>

#include <cstdint>
#include <cstring>
#include <fstream>
#include <limits>

#include "kora/body/Body.h"
#include "kora/body/BodyExport.h"
#include "kora/body/BodyTriangles.h"
#include "kora/body/occ/BodyAccess.h"
#include "kora/body/occ/ExportDocument.h"
#include "kora/body/occ/Guard.h"
#include "kora/body/occ/Triangulate.h"

namespace kora {
namespace {

const char* const kNoBody = "no body, a body missing or empty, or no path";

// Every body's triangles, given or at its own tolerances; false when one cannot be meshed.
bool MeshBodies(const std::vector<SExportedBody>& bodies, std::vector<CShapeMesh>& meshes) {
  // One slot for each body, in the same order, so that index i pairs a mesh with its body's name
  // and colour later on.
  meshes.resize(bodies.size());
  for (std::size_t i = 0; i < bodies.size(); ++i) {
    // Ready-made triangles win over the tolerances, and the body is not meshed again. Points and
    // normals must match in number, as MeshFace reads both by the same index.
    if (const CBodyTriangles* given = bodies[i].triangles) {
      meshes[i].points = given->Points();
      meshes[i].normals = given->Normals();
      meshes[i].triangles = given->Indices();
      continue;
    }
    const CMeshParameter& mesh = bodies[i].mesh;
    const CMeshSettings settings = MeshSettings(mesh.DistanceTolerance(), mesh.AngleTolerance(), mesh.GetKind(), 0);
    // The first failure ends the run and leaves the later slots empty, so the callers drop the
    // whole list on false.
    if (!TriangulateShape(CBodyAccess::Get(*bodies[i].body), settings, false, meshes[i])) return false;
  }
  return true;
}

// STL is little-endian whatever the machine.
void PutWord(std::string& out, std::uint32_t word) {
  // The lowest byte goes first: 0x01020304 is written as 04 03 02 01.
  for (int shift = 0; shift < 32; shift += 8) out.push_back(static_cast<char>((word >> shift) & 0xFF));
}

void PutPoint(std::string& out, const CVec3d& p) {
  for (int i = 0; i < 3; ++i) {
    // STL holds single precision, so coordinates far from the origin lose their finest digits
    // here.
    const float value = static_cast<float>(p[i]);
    std::uint32_t word;
    // Copies the bit pattern of the float; a cast would convert its value to an integer instead.
    std::memcpy(&word, &value, sizeof word);
    PutWord(out, word);
  }
}

// One face carrying the whole mesh as its triangulation, with the normals,
// so that the glTF writer takes one mesh per body and the triangles as they are.
TopoDS_Face MeshFace(const CShapeMesh& mesh) {
  const int nodes = static_cast<int>(mesh.points.size());
  // The indices lie in one flat list, three to a triangle.
  const int triangles = static_cast<int>(mesh.triangles.size() / 3);
  // The flags leave out surface parameters and make room for normals, which must exist before
  // SetNormal is called.
  Handle(Poly_Triangulation) triangulation = new Poly_Triangulation(nodes, triangles, false, true);
  for (int i = 0; i < nodes; ++i) {
    const CVec3d& p = mesh.points[i];
    const CVec3d& n = mesh.normals[i];
    triangulation->SetNode(i + 1, gp_Pnt(p.x, p.y, p.z));
    triangulation->SetNormal(i + 1, gp_Vec3f(static_cast<float>(n.x), static_cast<float>(n.y), static_cast<float>(n.z)));
  }
  for (int t = 0; t < triangles; ++t) {
    const unsigned* v = &mesh.triangles[3 * t];
    // Mesh indices count from 0 and Open CASCADE's nodes from 1, so triangle (0, 1, 2) becomes (1,
    // 2, 3).
    triangulation->SetTriangle(t + 1, Poly_Triangle(v[0] + 1, v[1] + 1, v[2] + 1));
  }
  TopoDS_Face face;
  // The face gets a triangulation and no surface, which is enough for a writer that reads
  // triangles but not for modelling operations.
  BRep_Builder().MakeFace(face, triangulation);
  return face;
}

}  // namespace

// Wraps the body as a list of one, without name or colour, so that both overloads share the same
// checks and layout.
bool WriteStl(const CBody* body, const CMeshParameter& mesh, const std::string& path) {
  SExportedBody exported;
  exported.body = body;
  exported.mesh = mesh;
  return WriteStl(std::vector<SExportedBody>{exported}, path);
}

bool WriteStl(const std::vector<SExportedBody>& bodies, const std::string& path) {
  const char* const name = "WriteStl";
  if (!Exportable(bodies, path)) return Failed(name, kNoBody, false);
  std::vector<CShapeMesh> meshes;
  if (!Guarded(name, [&] { return MeshBodies(bodies, meshes); })) return Failed(name, "a body could not be meshed", false);
  // The total has to be known before the first triangle is written, because the count stands ahead
  // of them and has 32 bits.
  std::size_t count = 0;
  for (const CShapeMesh& mesh : meshes) count += mesh.triangles.size() / 3;
  if (count > std::numeric_limits<std::uint32_t>::max()) return Failed(name, "too many triangles for STL", false);

  // An 80-byte header, the count, then per triangle its facet normal, its
  // corners and two bytes of attributes.
  std::string bytes(80, '\0');
  const char header[] = "binary STL, millimetres";
  // The copy leaves out the text's closing zero; the rest of the 80 bytes stay zero.
  std::memcpy(&bytes[0], header, sizeof header - 1);
  // 84 is the header plus the four-byte count. A triangle takes 50 bytes: 12 for the normal, 36
  // for three corners and 2 for attributes. Two triangles therefore make 184 bytes.
  bytes.reserve(84 + 50 * count);
  PutWord(bytes, static_cast<std::uint32_t>(count));
  for (const CShapeMesh& mesh : meshes)
    for (std::size_t t = 0; t + 2 < mesh.triangles.size(); t += 3) {
      const CVec3d& a = mesh.points[mesh.triangles[t]];
      const CVec3d& b = mesh.points[mesh.triangles[t + 1]];
      const CVec3d& c = mesh.points[mesh.triangles[t + 2]];
      // STL has one normal for a facet, so it is worked out from the corners and the mesh's vertex
      // normals are not used. It follows the right-hand rule over a, b, c, in agreement with the
      // corner order written next.
      PutPoint(bytes, (b - a).Cross(c - a).Normalized());
      for (const CVec3d* corner : {&a, &b, &c}) PutPoint(bytes, *corner);
      bytes.append(2, '\0');
    }
  std::ofstream out(path, std::ios::binary);
  // The flush pushes buffered bytes out while the result can still be tested; an error such as a
  // full disk would otherwise surface only in the destructor, unnoticed.
  if (!out.write(bytes.data(), static_cast<std::streamsize>(bytes.size())) || !out.flush())
    return Failed(name, "the file could not be written", false);
  return true;
}

bool WriteGlb(const std::vector<SExportedBody>& bodies, const std::string& path, CExportProgress* progress) {
  const char* const name = "WriteGlb";
  if (!Exportable(bodies, path)) return Failed(name, kNoBody, false);
  return Guarded(name, [&] {
    std::vector<CShapeMesh> meshes;
    // Meshing comes before the document is made, so a body that cannot be meshed fails the call
    // before the writer is set up.
    if (!MeshBodies(bodies, meshes)) return Failed(name, "a body could not be meshed", false);
    CQuietMessenger quiet;
    CExportDocument document;
    // The document gets a face made from the mesh in place of the body's own shape, while name and
    // colour still come from the body's entry.
    for (std::size_t i = 0; i < bodies.size(); ++i) document.Add(MeshFace(meshes[i]), bodies[i]);
    // True selects the binary form, with everything in one file.
    RWGltf_CafWriter writer(TCollection_AsciiString(path.c_str()), true);
    // Millimetres with z up in; glTF's metres with y up out.
    writer.ChangeCoordinateSystemConverter().SetInputLengthUnit(0.001);
    writer.ChangeCoordinateSystemConverter().SetInputCoordinateSystem(RWMesh_CoordinateSystem_Zup);
    // The relay is made even when progress is null, so the writer is called in the same way in
    // both cases.
    Handle(CProgressRelay) relay = new CProgressRelay(progress);
    if (!writer.Perform(document.Document(), TColStd_IndexedDataMapOfStringString(), relay->Start()) ||
        relay->UserBreak())
      return Failed(name, "the file could not be written", false);
    return true;
  });
}

}  // namespace kora
