// The Boolean regression corpus: the cases of BooleanCorpus.txt (format in
// README.md beside it), each registered as its own test.
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "kernel/region/RegionFixtures.h"
#include "kora/region/BooleanOperate2D.h"

namespace kora::test {
namespace {

struct Expected {
  double area = 0;
  int loops = 0;
};

// One case of the corpus: two operands as loops of vertices, each with the
// bulge of the edge leaving it (tan of a quarter of the arc's included
// angle, positive counter-clockwise), and what each operation must give.
struct CorpusEntry {
  std::string name;
  int line = 0;
  std::string error;  // why the line is malformed; empty for a sound one
  std::vector<std::vector<V>> a, b;
  Expected unite, intersect, aLessB, bLessA;
  bool touching = false;  // some results touch themselves at a point
};

void PrintTo(const CorpusEntry& e, std::ostream* os) { *os << e.name << " (BooleanCorpus.txt:" << e.line << ")"; }

std::string Trim(const std::string& s) {
  const size_t first = s.find_first_not_of(" \t\r");
  if (first == std::string::npos) return "";
  return s.substr(first, s.find_last_not_of(" \t\r") - first + 1);
}

std::vector<std::string> Split(const std::string& s, char separator) {
  std::vector<std::string> parts;
  std::string part;
  std::istringstream in(s);
  while (std::getline(in, part, separator)) parts.push_back(Trim(part));
  if (!s.empty() && s.back() == separator) parts.push_back("");
  return parts;
}

// The whole text as a finite number.
bool Number(const std::string& text, double& value) {
  if (text.empty()) return false;
  char* end = nullptr;
  value = std::strtod(text.c_str(), &end);
  return *end == '\0' && std::isfinite(value);
}

// Loops separated by '/', vertices "x,y" or "x,y,bulge" separated by spaces.
std::string ParseOperand(const std::string& text, std::vector<std::vector<V>>& loops) {
  for (const std::string& loopText : Split(text, '/')) {
    std::istringstream in(loopText);
    std::vector<V> loop;
    for (std::string vertex; in >> vertex;) {
      const std::vector<std::string> xyb = Split(vertex, ',');
      V v;
      if ((xyb.size() != 2 && xyb.size() != 3) || !Number(xyb[0], v.x) || !Number(xyb[1], v.y) ||
          (xyb.size() == 3 && !Number(xyb[2], v.bulge)))
        return "vertex \"" + vertex + "\" is not x,y or x,y,bulge";
      loop.push_back(v);
    }
    if (loop.size() < 2) return "a loop of fewer than two vertices in \"" + text + "\"";
    loops.push_back(loop);
  }
  return "";
}

// "area loops": a finite area of at least 0, and a loop count that is 0
// exactly when the area is.
std::string ParseExpected(const std::string& text, Expected& e) {
  std::istringstream in(text);
  std::string area, loops, rest;
  double count = 0;
  in >> area >> loops >> rest;
  if (!Number(area, e.area) || !Number(loops, count) || !rest.empty() || e.area < 0 || count < 0 ||
      count != std::floor(count) || (e.area == 0) != (count == 0))
    return "expectation \"" + text + "\" is not \"area loops\" (0 loops exactly for area 0)";
  e.loops = static_cast<int>(count);
  return "";
}

CorpusEntry ParseEntry(const std::string& text, int line) {
  CorpusEntry e;
  e.line = line;
  const std::vector<std::string> fields = Split(text, '|');
  e.name = fields[0];
  if (fields.size() != 7 && fields.size() != 8) {
    e.error = "7 fields (8 with touching) expected, " + std::to_string(fields.size()) + " found";
    return e;
  }
  if (fields.size() == 8 && fields[7] != "touching") e.error = "unknown flag \"" + fields[7] + "\"";
  for (const std::string& error : {ParseOperand(fields[1], e.a), ParseOperand(fields[2], e.b),
                                   ParseExpected(fields[3], e.unite), ParseExpected(fields[4], e.intersect),
                                   ParseExpected(fields[5], e.aLessB), ParseExpected(fields[6], e.bLessA)})
    if (e.error.empty()) e.error = error;
  e.touching = fields.size() == 8;
  return e;
}

// Every line that is neither blank nor a comment is an entry; malformed
// ones are entries too, carrying their error, so that they fail as tests.
// Entries are named by their test names, which must differ.
std::vector<CorpusEntry> ParseCorpus(std::istream& in) {
  std::vector<CorpusEntry> entries;
  std::set<std::string> names;
  int line = 0;
  for (std::string text; std::getline(in, text);) {
    ++line;
    text = Trim(text);
    if (text.empty() || text[0] == '#') continue;
    CorpusEntry e = ParseEntry(text, line);
    const std::string testName = CaseName()(::testing::TestParamInfo<CorpusEntry>(e, 0));
    if (e.name.empty() || !names.insert(testName).second) {
      if (e.error.empty()) e.error = e.name.empty() ? "no name" : "test name " + testName + " used before";
      e.name = "line " + std::to_string(line);
      names.insert(CaseName()(::testing::TestParamInfo<CorpusEntry>(e, 0)));
    }
    entries.push_back(e);
  }
  if (entries.empty()) {
    CorpusEntry none;
    none.name = "no entries";
    none.error = "the corpus holds no entries";
    entries.push_back(none);
  }
  return entries;
}

std::vector<CorpusEntry> ReadCorpus() {
  const std::string source = __FILE__;
  const std::string path = source.substr(0, source.find_last_of("/\\") + 1) + "BooleanCorpus.txt";
  std::ifstream file(path);
  if (!file) {
    CorpusEntry missing;
    missing.name = "corpus file";
    missing.error = "cannot read " + path;
    return {missing};
  }
  return ParseCorpus(file);
}

// Bulges become the fixtures' heights of each arc's middle over its chord.
CRefPtr<CPolygon> Operand(const std::vector<std::vector<V>>& loops) {
  CRefPtr<CPolygon> p = new CPolygon;
  for (const std::vector<V>& vs : loops) {
    std::vector<V> heights = vs;
    for (size_t i = 0; i < vs.size(); ++i) {
      const V& next = vs[(i + 1) % vs.size()];
      heights[i].bulge = vs[i].bulge * 0.5 * std::hypot(next.x - vs[i].x, next.y - vs[i].y);
    }
    p->AddLoop(Loop(heights));
  }
  return p;
}

class BooleanCorpus : public ::testing::TestWithParam<CorpusEntry> {};

TEST_P(BooleanCorpus, AreasValidityAndExactArcs) {
  const CorpusEntry& c = GetParam();
  ASSERT_TRUE(c.error.empty()) << "BooleanCorpus.txt:" << c.line << ": " << c.error;
  const CRefPtr<CPolygon> a = Operand(c.a), b = Operand(c.b);
  const auto circles = Circles({a, b});
  CBooleanOperate2D op;
  const struct {
    const char* name;
    CRefPtr<CPolygon> result;
    Expected expected;
  } results[] = {
      {"unite", op.Unite(a, b), c.unite},
      {"intersect", op.Intersect(a, b), c.intersect},
      {"a less b", op.Subtract(a, b), c.aLessB},
      {"b less a", op.Subtract(b, a), c.bLessA},
  };
  for (const auto& r : results) {
    SCOPED_TRACE(r.name);
    ExpectRegion(r.result, r.expected.area, circles, c.touching);
    if (r.result) {
      EXPECT_EQ(r.result->LoopCount(), r.expected.loops);
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Corpus, BooleanCorpus, ::testing::ValuesIn(ReadCorpus()), CaseName());

TEST(BooleanCorpusFile, MalformedLinesBecomeFailingEntries) {
  std::istringstream text(
      "# a comment, then a blank line\n"
      "\n"
      "square | 0,0 1,0 1,1 0,1 | 2,0 3,0 3,1 2,1 | 2 2 | 0 0 | 1 1 | 1 1\n"
      "missing field | 0,0 1,0 1,1 | 2,0 3,0 3,1 | 1 1 | 0 0 | 1 1\n"
      "bad number | 0,0 1,x 1,1 | 2,0 3,0 3,1 | 1 1 | 0 0 | 0.5 1 | 0.5 1\n"
      "lonely vertex | 0,0 | 2,0 3,0 3,1 | 1 1 | 0 0 | 0.5 1 | 0.5 1\n"
      "loops without area | 0,0 1,0 1,1 | 2,0 3,0 3,1 | 1 1 | 0 1 | 0.5 1 | 0.5 1\n"
      "unknown flag | 0,0 1,0 1,1 | 2,0 3,0 3,1 | 1 1 | 0 0 | 0.5 1 | 0.5 1 | sticky\n"
      "square | 0,0 1,0 1,1 0,1 | 2,0 3,0 3,1 2,1 | 2 2 | 0 0 | 1 1 | 1 1\n"
      " | 0,0 1,0 1,1 0,1 | 2,0 3,0 3,1 2,1 | 2 2 | 0 0 | 1 1 | 1 1\n");
  const std::vector<CorpusEntry> entries = ParseCorpus(text);
  ASSERT_EQ(entries.size(), 8u);
  EXPECT_EQ(entries[0].error, "");
  EXPECT_EQ(entries[0].line, 3);
  EXPECT_EQ(entries[0].b.size(), 1u);
  EXPECT_EQ(entries[0].unite.loops, 2);
  for (size_t i = 1; i < entries.size(); ++i) {
    SCOPED_TRACE(entries[i].line);
    EXPECT_NE(entries[i].error, "");
  }
  EXPECT_EQ(entries[6].name, "line 9");
  EXPECT_EQ(entries[7].name, "line 10");
  std::istringstream nothing("# only a comment\n");
  const std::vector<CorpusEntry> none = ParseCorpus(nothing);
  ASSERT_EQ(none.size(), 1u);
  EXPECT_NE(none[0].error, "");
}

}  // namespace
}  // namespace kora::test

namespace kora::test {
namespace {

// Hundreds of loops: the classification's rays go through strips of edges.
TEST(BooleanManyLoops, GridOfSquaresWithHoles) {
  CRefPtr<CPolygon> grid = new CPolygon;
  for (int i = 0; i < 20; ++i)
    for (int j = 0; j < 20; ++j) {
      grid->AddLoop(Rect(2 * i, 2 * j, 2 * i + 1, 2 * j + 1));
      grid->AddLoop(Hole(Rect(2 * i + 0.25, 2 * j + 0.25, 2 * i + 0.75, 2 * j + 0.75)));
    }
  const CRefPtr<CPolygon> cover = Region({Rect(-1, -1, 19.5, 41)});
  CBooleanOperate2D op;
  const CRefPtr<CPolygon> u = op.Unite(grid, cover), i = op.Intersect(grid, cover), d = op.Subtract(grid, cover);
  ExpectRegion(u, 20.5 * 42 + 150, {});
  ExpectRegion(i, 150, {});
  ExpectRegion(d, 150, {});
  ASSERT_TRUE(u && i && d);
  EXPECT_EQ(u->LoopCount(), 1 + 200 + 200);
  EXPECT_EQ(d->LoopCount(), 400);
}

}  // namespace
}  // namespace kora::test
