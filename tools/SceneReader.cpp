/*
 * Turns a JSON scene file into an SScene whose elements each carry a name, a kind and a recipe.
 * The text is read whole and parsed through a handler that remembers where parsing stopped; the
 * resulting document is then walked as CSceneField values, so that an error can name its place.
 * Text, positions and unit factor are filled into the source in that order, before the readers of
 * the element kinds run. A bad field ends the reading, so no partial scene is returned.
 */
#include <fstream>
#include <set>
#include <sstream>

#include "ElementKinds.h"
#include "Scene.h"
#include "SceneField.h"

namespace tova_cli {
namespace {

std::string ReadText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  // Inserting a buffer that yields no characters sets the stream's fail bit, so an empty file is
  // reported here too and never reaches the parser.
  if (!in || !(text << in.rdbuf())) throw CSceneError(path + ": cannot be read");
  return text.str();
}

// Builds the document as nlohmann's own parser does, but keeps where and
// why it stopped: an overflowing number would otherwise come out as an
// exception without its position.
class CDocumentParser : public nlohmann::detail::json_sax_dom_parser<nlohmann::json> {
 public:
  // The false turns off the base's exceptions, so a failed parse comes back as false from
  // sax_parse.
  explicit CDocumentParser(nlohmann::json& document) : json_sax_dom_parser(document, false) {}

  // position counts the characters read, the offending one included.
  bool parse_error(std::size_t position, const std::string&, const nlohmann::detail::exception& e) {
    // Makes the count a zero-based offset: 5 characters read puts the offender at 4. Zero stays
    // zero, since the unsigned subtraction would wrap.
    m_offset = position > 0 ? position - 1 : 0;
    m_message = e.what();
    return false;
  }
  std::size_t Offset() const { return m_offset; }
  // The message without nlohmann's code and position, which the caller states.
  std::string Message() const {
    std::string message = m_message.substr(m_message.find("] ") == std::string::npos ? 0 : m_message.find("] ") + 2);
    const std::size_t column = message.find("column ");
    if (column != std::string::npos && message.find(": ", column) != std::string::npos)
      message = message.substr(message.find(": ", column) + 2);
    return message;
  }

 private:
  std::size_t m_offset = 0;
  std::string m_message;
};

// Names become file names of the outputs: letters, digits, '_', '-' and '.',
// not starting with '.', so that no name reaches outside the output folder.
bool IsSafeName(const std::string& name) {
  if (name.empty() || name.size() > 100 || name[0] == '.') return false;
  for (char c : name)
    if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-' || c == '.')) return false;
  return true;
}

double ReadUnits(const CSceneField& root) {
  if (!root.Has("units")) return 1;
  const CSceneField units = root.Member("units");
  const std::string name = units.String();
  if (name == "mm") return 1;
  if (name == "m") return 1000;
  // No value is returned after this, so the function relies on Fail not coming back.
  units.Fail("\"mm\" or \"m\"");
}

std::string KindNames() {
  std::string names;
  for (const SElementKind& kind : ElementKinds()) names += (names.empty() ? "\"" : ", \"") + std::string(kind.name) + "\"";
  return names;
}

}  // namespace

SScene ReadScene(const std::string& path) {
  SSceneSource source{path, ReadText(path), CJsonPositions(std::string()), 1};
  nlohmann::json json;
  CDocumentParser parser(json);
  if (!nlohmann::json::sax_parse(source.text, &parser)) {
    const SLineColumn at = LineColumnAt(source.text, parser.Offset());
    // Scans only up to and including the offending character, hence the + 1, to find the element
    // the parser had reached.
    const std::string pointer = CJsonPositions(source.text, parser.Offset() + 1).Reached();
    throw CSceneError(path + ":" + std::to_string(at.line) + ":" + std::to_string(at.column) + ": at " +
                      (pointer.empty() ? "/" : pointer) + ": " + parser.Message());
  }
  source.positions = CJsonPositions(source.text);
  const CSceneField root(source, json, "");
  root.OnlyKeys({"units", "elements"});
  // Must be set before the elements are read, because their lengths are read within the loop
  // below.
  source.toMillimetres = ReadUnits(root);

  SScene scene;
  scene.file = path;
  const CSceneField elements = root.Member("elements");
  const std::vector<CSceneField> items = elements.Items();
  if (items.empty()) elements.Fail("an array of at least one element");
  std::set<std::string> names;
  for (const CSceneField& item : items) {
    SSceneElement element;
    const CSceneField name = item.Member("name");
    element.name = name.String();
    if (!IsSafeName(element.name))
      name.Fail("a name of letters, digits, '_', '-' and '.', not starting with '.' (at most 100)");
    if (!names.insert(element.name).second) name.Fail("a name no other element has");
    const CSceneField kind = item.Member("kind");
    element.kind = kind.String();
    element.where = item.Where();
    // The recipe stays null when no kind matches, which is what the check after the loop tests.
    for (const SElementKind& known : ElementKinds())
      if (element.kind == known.name) element.recipe = known.read(item);
    if (!element.recipe) kind.Fail("one of the element kinds " + KindNames());
    scene.elements.push_back(std::move(element));
  }
  return scene;
}

}  // namespace tova_cli
