/*
 * Draws small datasets as SVG, PNG and PDF and checks the bytes that come out. SVG text is parsed
 * with libxml2 and its tree walked into records or bars, so names, colours and places are compared
 * as values. The PNG tests take sizes and bar positions from the SVG of the same dataset, then
 * look at the header or at pixels decoded by cairo. PDF pages are counted in the raw bytes. The
 * last tests run the export on files in a temporary folder and check messages, exit codes and what
 * is left in the folder.
 */
#include "pictures/picture_export.h"

#include <cairo.h>
#include <gtest/gtest.h>
#include <libxml/parser.h>
#include <libxml/tree.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <map>
#include <memory>
#include <regex>
#include <set>

#include "dataset/dataset_file.h"
#include "pictures/picture_canvas.h"
#include "pictures/picture_fixture.h"
#include "shell/export_command.h"
#include "support/failing_file_system.h"
#include "support/temp_dir.h"

namespace {

using namespace zrtest;

// Each record's two links differ, so colouring by the wrong one shows: Cicero has faction 2 and
// vocation 3. The tests find records by their place here, with Cicero as person-1, so a new record
// belongs after the others of its kind. Caesar's name carries characters that XML must escape.
std::unique_ptr<zr::Dataset> SmallDataset() {
  auto d = std::make_unique<zr::Dataset>();
  NameTables(*d);
  Person(*d, "Cicero", -106, -43, 2, 3).endKind = zr::kApproximate;
  Person(*d, "Caesar & <Co>", -100, -44, 3, 4);
  Person(*d, "Augustus", -63, 14, 5, 6).startKind = zr::kReign;
  Event(*d, "Ides of March", -44, -44, 4, 1, 2);
  Event(*d, "Civil war", -49, -45, 6, 2, 3);
  return d;
}

// A failed drawing marks the test as failed but still returns, with empty bytes. A caller that
// cuts pieces out of the result should check its size first.
std::string Picture(const zr::Dataset& d, zr::PictureFormat format, const zr::PictureOptions& options = {}) {
  std::string error;
  const std::optional<std::string> bytes = zr::PictureBytes(d, options, format, error);
  EXPECT_TRUE(bytes) << error;
  return bytes.value_or("");
}

// Frees the document with its whole tree, so node pointers taken from it are good only while the
// XmlDoc lives.
struct XmlDocFree {
  void operator()(xmlDoc* doc) const { xmlFreeDoc(doc); }
};
using XmlDoc = std::unique_ptr<xmlDoc, XmlDocFree>;

// Gives null for text that is not well-formed, which is what the callers test for. The file name
// serves only libxml2's messages, and the flag keeps the parser off the network.
XmlDoc ParseXml(const std::string& text) {
  return XmlDoc(xmlReadMemory(text.data(), static_cast<int>(text.size()), "picture.svg", "UTF-8", XML_PARSE_NONET));
}

// xmlGetProp hands over a copy that the caller must free, so the text is copied out first. A
// missing attribute reads as "", the same as an empty one.
std::string Attr(xmlNode* node, const char* name) {
  xmlChar* value = xmlGetProp(node, reinterpret_cast<const xmlChar*>(name));
  std::string text = value ? reinterpret_cast<const char*>(value) : "";
  xmlFree(value);
  return text;
}

// The parser has already resolved the entities, so a name written with &amp; comes back with a
// plain ampersand. The text of nested elements is included.
std::string Content(xmlNode* node) {
  xmlChar* value = xmlNodeGetContent(node);
  std::string text = value ? reinterpret_cast<const char*>(value) : "";
  xmlFree(value);
  return text;
}

// The type is checked first because the children of a node include the white space between
// elements. The name is compared without its namespace, so "svg" matches under the SVG namespace
// too.
bool Named(xmlNode* node, const char* name) {
  return node->type == XML_ELEMENT_NODE && xmlStrcmp(node->name, reinterpret_cast<const xmlChar*>(name)) == 0;
}

// What the SVG says of each record: its group's bar colours and texts.
struct DrawnRecord {
  // A list and not one value, so that a record drawn with two bars fails the comparison with a
  // single colour.
  std::vector<std::string> barFills;
  std::vector<std::string> texts;
  std::string tooltip;
};

// A group with an id counts as a record, and only its direct children are read into it. allTexts
// takes the texts at every depth, in document order, so it holds the records' names beside the
// title, legend and axis.
void CollectRecords(xmlNode* node, std::map<std::string, DrawnRecord>& records, std::vector<std::string>& allTexts) {
  for (xmlNode* child = node->children; child; child = child->next) {
    if (Named(child, "g") && !Attr(child, "id").empty()) {
      DrawnRecord& record = records[Attr(child, "id")];
      for (xmlNode* part = child->children; part; part = part->next) {
        if (Named(part, "title")) record.tooltip = Content(part);
        if (Named(part, "text")) record.texts.push_back(Content(part));
        if ((Named(part, "rect") || Named(part, "polygon")) && Attr(part, "class") == "bar")
          record.barFills.push_back(Attr(part, "fill"));
      }
    }
    if (Named(child, "text")) allTexts.push_back(Content(child));
    CollectRecords(child, records, allTexts);
  }
}

std::string Fill(uint8_t color) { return zr::HexColor(zr::PcColor(color)); }

bool Holds(const std::vector<std::string>& texts, const std::string& text) {
  return std::find(texts.begin(), texts.end(), text) != texts.end();
}

TEST(SvgPicture, HoldsEveryNameAsTextAndABarInItsCategoryColour) {
  auto d = SmallDataset();
  struct Case {
    const char* people;
    const char* events;
  };
  for (const Case c : {Case{"faction", "group"}, Case{"vocation", "nation2"}}) {
    zr::PictureOptions options;
    options.title = "rome.zr1";
    options.date = "2024-06-11";
    zr::ApplyColorsWord(c.people, options);
    zr::ApplyColorsWord(c.events, options);
    const std::string svg = Picture(*d, zr::PictureFormat::Svg, options);
    const XmlDoc doc = ParseXml(svg);
    ASSERT_TRUE(doc) << "not well-formed XML";
    xmlNode* root = xmlDocGetRootElement(doc.get());
    ASSERT_TRUE(Named(root, "svg"));
    std::map<std::string, DrawnRecord> records;
    std::vector<std::string> texts;
    CollectRecords(root, records, texts);
    ASSERT_EQ(records.size(), 5u);
    const bool byVocation = std::string(c.people) == "vocation";
    for (int n = 1; n <= d->personCount; ++n) {
      const zr::PersonRec& p = d->Person(n);
      // An id that was not drawn gives a fresh empty record here, so the checks below fail with
      // the name instead of crashing.
      const DrawnRecord& drawn = records["person-" + std::to_string(n)];
      EXPECT_TRUE(Holds(drawn.texts, p.name)) << p.name;
      const int link = byVocation ? p.vocation : p.faction;
      // Repeats the rule by which NameTables colours its entries, and the two must change
      // together. Cicero's faction 2 gives colour 3, and his vocation 3 gives colour 4.
      EXPECT_EQ(drawn.barFills, std::vector<std::string>{Fill(static_cast<uint8_t>(link % 15 + 1))}) << p.name;
    }
    const bool byNation2 = std::string(c.events) == "nation2";
    for (int n = 1; n <= d->eventCount; ++n) {
      const zr::EventRec& e = d->Event(n);
      const DrawnRecord& drawn = records["event-" + std::to_string(n)];
      EXPECT_TRUE(Holds(drawn.texts, e.name)) << e.name;
      const int link = byNation2 ? e.nation2 : e.group;
      EXPECT_EQ(drawn.barFills, std::vector<std::string>{Fill(static_cast<uint8_t>(link % 15 + 1))}) << e.name;
    }
    // The marks of the screen beside the approximate and reign ends.
    EXPECT_TRUE(Holds(records["person-1"].texts, "?"));
    EXPECT_TRUE(Holds(records["person-3"].texts, "R"));
    // Compared as a whole list: a person whose ends are both plain has a name and no mark.
    EXPECT_EQ(records["person-2"].texts, std::vector<std::string>{"Caesar & <Co>"});
    // An event that starts and ends in one year names that year once, without a range.
    EXPECT_EQ(records["event-1"].tooltip, "Ides of March (-44)");
    EXPECT_EQ(records["person-1"].tooltip, "Cicero (-106 to -43)");
    // Title, legend and the axis in the program's own year form.
    EXPECT_TRUE(Holds(texts, "rome.zr1  \u2014  2024-06-11"));
    EXPECT_TRUE(Holds(texts, byVocation ? "People by vocation:" : "People by faction:"));
    EXPECT_TRUE(Holds(texts, byVocation ? "Vocation 3" : "Faction 2"));
    EXPECT_TRUE(Holds(texts, byNation2 ? "Nation 2" : "Group 4"));
    EXPECT_TRUE(Holds(texts, "-100"));
    EXPECT_TRUE(Holds(texts, "0"));
  }
}

// Contrast as the web's accessibility guidelines define it, from the colour
// texts of the SVG ("#AABBCC").
double Luminance(const std::string& hex) {
  EXPECT_EQ(hex.size(), 7u) << hex;
  // Stops here because cutting or converting a shorter text below would throw.
  if (hex.size() != 7) return 0;
  double sum = 0;
  const double weights[] = {0.2126, 0.7152, 0.0722};
  for (int k = 0; k < 3; ++k) {
    // Takes the pairs of digits at 1, 3 and 5, for red, green and blue, and scales them to 0 to 1:
    // "FF" is 255 / 255 = 1.
    const double v = std::stoi(hex.substr(1 + 2 * static_cast<size_t>(k), 2), nullptr, 16) / 255.0;
    // Undoes the sRGB curve before weighting, since luminance adds up in linear light: a straight
    // line near black and a power above it.
    sum += weights[k] * (v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4));
  }
  return sum;
}

// The order of the two colours does not matter. Equal colours give 1, and black with white gives
// 1.05 / 0.05 = 21, the highest there is.
double ContrastOf(const std::string& a, const std::string& b) {
  const double la = Luminance(a);
  const double lb = Luminance(b);
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// Every bar and swatch of the SVG with its texts: where each stands and in
// which colour.
struct SvgText {
  double x = 0;
  std::string fill;
  std::string text;
};
struct SvgBar {
  double x = 0;
  double width = 0;  // 0 for a diamond
  double y = 0;
  double height = 0;
  std::string fill;
  std::string stroke;
  std::vector<SvgText> texts;  // of its record
};

// Takes the legend's swatches as well as the records' bars, since both carry the class "bar". A
// polygon keeps x and width at 0, which later counts its texts as standing on the page.
void CollectBars(xmlNode* node, std::vector<SvgBar>& bars) {
  for (xmlNode* child = node->children; child; child = child->next) {
    if ((Named(child, "rect") || Named(child, "polygon")) && Attr(child, "class") == "bar") {
      SvgBar bar;
      if (Named(child, "rect")) {
        bar.x = std::stod(Attr(child, "x"));
        bar.width = std::stod(Attr(child, "width"));
        bar.y = std::stod(Attr(child, "y"));
        bar.height = std::stod(Attr(child, "height"));
      }
      bar.fill = Attr(child, "fill");
      bar.stroke = Attr(child, "stroke");
      // The texts are siblings of the bar, so they are read from its parent, those before the bar
      // included. A bar whose parent is no group gets none.
      for (xmlNode* part = node->children; part && Named(node, "g"); part = part->next) {
        if (Named(part, "text")) bar.texts.push_back({std::stod(Attr(part, "x")), Attr(part, "fill"), Content(part)});
      }
      bars.push_back(std::move(bar));
    }
    CollectBars(child, bars);
  }
}

TEST(SvgPicture, EveryColourOfThePaletteStandsOutFromThePage) {
  auto d = std::make_unique<zr::Dataset>();
  NameTables(*d);
  // Gives entries 1 to 16 the colours 0 to 15. The fixture's own colours run from 1 to 15 and
  // would leave colour 0 untried.
  for (int16_t k = 1; k <= 16; ++k) {
    d->factions[k].color = static_cast<int16_t>(k - 1);
    d->groups[k].color = static_cast<int16_t>(k - 1);
    const auto start = static_cast<int16_t>(1000 + 10 * k);
    // A name on its bar, one beside a short bar, and an event of one year.
    Person(*d, "Long " + std::to_string(k), start, static_cast<int16_t>(start + 60), k).startKind = zr::kApproximate;
    Person(*d, "Short " + std::to_string(k), start, start, k).endKind = zr::kReign;
    Event(*d, "Day " + std::to_string(k), start, start, k);
  }
  const std::string svg = Picture(*d, zr::PictureFormat::Svg);
  const XmlDoc doc = ParseXml(svg);
  ASSERT_TRUE(doc);
  xmlNode* root = xmlDocGetRootElement(doc.get());
  std::string page;
  // The page is the first rectangle directly under the root that has a fill, so a background drawn
  // later or inside a group would not be found.
  for (xmlNode* child = root->children; child && page.empty(); child = child->next)
    if (Named(child, "rect")) page = Attr(child, "fill");
  ASSERT_EQ(page, "#FFFFFF");
  std::vector<SvgBar> bars;
  CollectBars(root, bars);
  // 48 records and the 32 swatches of the legend.
  ASSERT_EQ(bars.size(), 48u + 32u);
  std::set<std::string> fills;
  size_t namesOnBars = 0;
  for (const SvgBar& bar : bars) {
    fills.insert(bar.fill);
    // Either the fill or the outline may carry the contrast, so a pale bar passes with a dark
    // outline. The guidelines ask 3 to 1 for graphics and 4.5 to 1 for ordinary text.
    EXPECT_GE(std::max(ContrastOf(bar.fill, page), ContrastOf(bar.stroke, page)), 3.0)
        << bar.fill << " outlined " << bar.stroke;
    for (const SvgText& text : bar.texts) {
      // Judges a text by its x alone: for a bar from 100 to 160, a text at 104 is measured against
      // the fill and one at 164 against the page.
      const bool onBar = bar.width > 0 && text.x > bar.x && text.x < bar.x + bar.width;
      namesOnBars += onBar;
      EXPECT_GE(ContrastOf(text.fill, onBar ? bar.fill : page), 4.5)
          << "'" << text.text << "' in " << text.fill << " on " << (onBar ? bar.fill : page);
    }
  }
  EXPECT_EQ(fills.size(), 16u);
  // Just the sixteen "Long" names. It also shows that the check against a bar's own fill really
  // ran.
  EXPECT_EQ(namesOnBars, 16u);
}

// The PNG is drawn with the look the SVG names: a white bar shows by its
// outline, which is dark enough against the page in the pixels too.
TEST(PngPicture, AWhiteBarShowsByItsOutline) {
  auto d = std::make_unique<zr::Dataset>();
  NameTables(*d);
  // Entry 1 is the faction of the one person below, and the assertion on the fill confirms that
  // colour 15 is white.
  d->factions[1].color = 15;
  Person(*d, "Blank", 1900, 1950, 1);
  const XmlDoc doc = ParseXml(Picture(*d, zr::PictureFormat::Svg));
  ASSERT_TRUE(doc);
  std::vector<SvgBar> bars;
  CollectBars(xmlDocGetRootElement(doc.get()), bars);
  ASSERT_FALSE(bars.empty());
  const SvgBar& bar = bars.back();  // the record's, after the legend's swatch
  ASSERT_EQ(bar.fill, "#FFFFFF");
  // The bar's place is in points and comes from an SVG made with default options, so the test
  // relies on the layout being the same at 144 dpi.
  const double middle = bar.y + bar.height / 2;

  zr::PictureOptions options;
  options.dpi = 144;  // two pixels a point
  struct Reader {
    std::string bytes;
    size_t at = 0;
  } reader{Picture(*d, zr::PictureFormat::Png, options)};
  cairo_surface_t* png = cairo_image_surface_create_from_png_stream(
      [](void* closure, unsigned char* data, unsigned int length) {
        auto* r = static_cast<Reader*>(closure);
        // Cairo wants exactly the length it asked for, so too short a rest is an error. The
        // subtraction cannot wrap, as at grows only by lengths that passed this check.
        if (r->bytes.size() - r->at < length) return CAIRO_STATUS_READ_ERROR;
        std::memcpy(data, r->bytes.data() + r->at, length);
        r->at += length;
        return CAIRO_STATUS_SUCCESS;
      },
      &reader);
  // Cairo reports a failed read through the surface's status and not by a null pointer, so this
  // comes before the pixels are touched.
  ASSERT_EQ(cairo_surface_status(png), CAIRO_STATUS_SUCCESS);
  // Cairo asks for a flush before the pixels are read directly.
  cairo_surface_flush(png);
  const unsigned char* data = cairo_image_surface_get_data(png);
  const int stride = cairo_image_surface_get_stride(png);
  // The stride counts bytes, so the row is found on the byte pointer before the cast to 32-bit
  // pixels. At two pixels a point, x = 10.5 lands in column 21. The word holds red, green and blue
  // from high to low, and the top byte is left out.
  auto pixel = [&](double xPoints, double yPoints) {
    const auto* row =
        reinterpret_cast<const uint32_t*>(data + static_cast<ptrdiff_t>(std::lround(yPoints * 2)) * stride);
    const uint32_t w = row[std::lround(xPoints * 2)];
    char hex[8];
    std::snprintf(hex, sizeof hex, "#%02X%02X%02X", (w >> 16) & 0xFF, (w >> 8) & 0xFF, w & 0xFF);
    return std::string(hex);
  };
  // Across the bar's row: the darkest pixel near each end is the outline's.
  std::string darkestLeft = "#FFFFFF";
  std::string darkestRight = "#FFFFFF";
  // Half-point steps are single pixels at this resolution, so five neighbours are tried around
  // each edge. The darkest counts because smoothing may spread the outline over a lighter pixel.
  for (double dx = -1; dx <= 1; dx += 0.5) {
    const std::string left = pixel(bar.x + dx, middle);
    const std::string right = pixel(bar.x + bar.width + dx, middle);
    if (Luminance(left) < Luminance(darkestLeft)) darkestLeft = left;
    if (Luminance(right) < Luminance(darkestRight)) darkestRight = right;
  }
  EXPECT_GE(ContrastOf(darkestLeft, "#FFFFFF"), 3.0) << darkestLeft;
  EXPECT_GE(ContrastOf(darkestRight, "#FFFFFF"), 3.0) << darkestRight;
  EXPECT_EQ(pixel(bar.x + bar.width / 4, middle), "#FFFFFF");  // the fill itself stays white
  cairo_surface_destroy(png);
}

// Finds the first width given in points, so the picture's own size must come before any other such
// width. Without a match the test fails and 0 is returned.
double SvgWidth(const std::string& svg) {
  std::smatch m;
  EXPECT_TRUE(std::regex_search(svg, m, std::regex("width=\"([0-9.]+)pt\"")));
  return m.empty() ? 0 : std::stod(m[1]);
}

double SvgHeight(const std::string& svg) {
  std::smatch m;
  EXPECT_TRUE(std::regex_search(svg, m, std::regex("height=\"([0-9.]+)pt\"")));
  return m.empty() ? 0 : std::stod(m[1]);
}

// PNG stores its numbers with the high byte first: 00 00 03 20 is 3 * 256 + 32 = 800. The cast
// keeps bytes from 0x80 up from being extended as negative numbers.
uint32_t BigEndian(const std::string& bytes, size_t at) {
  uint32_t value = 0;
  for (size_t k = 0; k < 4; ++k) value = (value << 8) | static_cast<uint8_t>(bytes.at(at + k));
  return value;
}

TEST(PngPicture, HasTheSizeOfThePictureAtItsResolution) {
  auto d = SmallDataset();
  const std::string svg = Picture(*d, zr::PictureFormat::Svg);
  const double width = SvgWidth(svg);
  const double height = SvgHeight(svg);
  ASSERT_GT(width, 100);
  for (int dpi : {zr::kDefaultDpi, 72, 300}) {
    zr::PictureOptions options;
    options.dpi = dpi;
    const std::string png = Picture(*d, zr::PictureFormat::Png, options);
    // 8 bytes of signature and 25 of the IHDR chunk make 33, so the reads below stay inside. Width
    // stands at 16 and height at 20.
    ASSERT_GT(png.size(), 33u);
    EXPECT_EQ(png.substr(0, 8), "\x89PNG\r\n\x1A\n");
    EXPECT_EQ(png.substr(12, 4), "IHDR");
    // A picture 720 points wide has 3000 pixels at 300 dpi. The tolerance leaves room for rounding
    // to a whole pixel and for the rounded numbers in the SVG.
    EXPECT_NEAR(BigEndian(png, 16), width * dpi / 72, 1.01) << dpi;
    EXPECT_NEAR(BigEndian(png, 20), height * dpi / 72, 1.01) << dpi;
  }
}

TEST(PngPicture, TooWideForCairoSaysWhichResolutionFits) {
  auto d = std::make_unique<zr::Dataset>();
  NameTables(*d);
  Person(*d, "Everyone", -32768, 32767);
  zr::PictureOptions options;
  options.dpi = 600;
  std::string error;
  EXPECT_FALSE(zr::PictureBytes(*d, options, zr::PictureFormat::Png, error));
  EXPECT_NE(error.find("pixels wide at 600 dpi"), std::string::npos) << error;
  std::smatch m;
  ASSERT_TRUE(std::regex_search(error, m, std::regex("use --dpi ([0-9]+) or less"))) << error;
  // Takes the message at its word: the resolution it names must really draw the same dataset, and
  // must not be needlessly low.
  options.dpi = std::stoi(m[1]);
  EXPECT_GT(options.dpi, 100);
  EXPECT_TRUE(zr::PictureBytes(*d, options, zr::PictureFormat::Png, error)) << error;
}

// The last part of the pattern keeps out "/Pages", the node that holds the page list. It searches
// the raw file, so the page dictionaries must stand there uncompressed.
size_t PdfPages(const std::string& pdf) {
  const std::regex page("/Type\\s*/Page[^s]");
  return static_cast<size_t>(std::distance(std::sregex_iterator(pdf.begin(), pdf.end(), page), std::sregex_iterator()));
}

TEST(PdfPicture, PageCountGrowsWithTheSpan) {
  size_t before = 0;
  for (int span : {60, 400, 1000, 3000}) {
    auto d = std::make_unique<zr::Dataset>();
    NameTables(*d);
    for (int k = 0; k < 20; ++k) {
      // Spreads twenty people evenly over the span, each reaching ten years past the next one's
      // start. For 400 years they begin every 20 years and last 30.
      const auto start = static_cast<int16_t>(-1000 + k * span / 20);
      Person(*d, "Person " + std::to_string(k), start, static_cast<int16_t>(start + span / 20 + 10));
    }
    Event(*d, "End", static_cast<int16_t>(-1000 + span), static_cast<int16_t>(-1000 + span));
    const std::string pdf = Picture(*d, zr::PictureFormat::Pdf);
    ASSERT_EQ(pdf.substr(0, 5), "%PDF-");
    EXPECT_NE(pdf.find("%%EOF"), std::string::npos);
    const size_t pages = PdfPages(pdf);
    if (span == 60) {
      EXPECT_EQ(pages, 1u);
    }
    // Strictly more pages for each longer span. The count starts at 0, so the first span must give
    // at least one.
    EXPECT_GT(pages, before) << span;
    before = pages;
  }
  // Three thousand years at a legible three points a year: a dozen pages.
  EXPECT_GE(before, 11u);
}

TEST(PdfPicture, ManyLanesGoOnMorePagesDown) {
  auto d = std::make_unique<zr::Dataset>();
  NameTables(*d);
  // All hundred share the same years, so no two can stand in one lane and the picture grows
  // downwards, not sideways.
  for (int k = 0; k < 100; ++k) Person(*d, "Person " + std::to_string(k), 1900, 1950);
  zr::PictureOptions options;
  EXPECT_GE(PdfPages(Picture(*d, zr::PictureFormat::Pdf, options)), 3u);
  options.paper = zr::Paper::Letter;
  const std::string letter = Picture(*d, zr::PictureFormat::Pdf, options);
  // Letter paper lying on its side, 11 by 8.5 inches at 72 points an inch. The spacing inside the
  // brackets is matched exactly.
  EXPECT_NE(letter.find("/MediaBox [ 0 0 792 612 ]"), std::string::npos);
}

TEST(Picture, OfOneRecordAndOfTheWhole16BitRangeIsMade) {
  auto one = std::make_unique<zr::Dataset>();
  NameTables(*one);
  Event(*one, "Flood", 1900, 1900);
  auto whole = std::make_unique<zr::Dataset>();
  NameTables(*whole);
  Person(*whole, "First", -32768, -32700);
  Person(*whole, "Last", 32700, 32767);
  Event(*whole, "Middle", 0, 0);
  for (const zr::Dataset* d : {one.get(), whole.get()}) {
    zr::PictureOptions options;
    // Keeps the PNG of the whole range narrow enough for cairo, which refuses that span at 600
    // dpi.
    options.dpi = 15;
    const std::string svg = Picture(*d, zr::PictureFormat::Svg, options);
    EXPECT_TRUE(ParseXml(svg));
    EXPECT_GT(Picture(*d, zr::PictureFormat::Png, options).size(), 100u);
    const size_t pages = PdfPages(Picture(*d, zr::PictureFormat::Pdf, options));
    EXPECT_GE(pages, 1u);
    // At three points a year, 65,536 years would take 196,608 points, far more than 32 pages hold
    // side by side, so the scale has to shrink for such a span.
    EXPECT_LE(pages, 32u);
    if (d == whole.get()) {
      EXPECT_NE(svg.find("<title>First (-32768 to -32700)</title>"), std::string::npos);
      EXPECT_NE(svg.find("<title>Last (32700 to 32767)</title>"), std::string::npos);
      // An axis label close to the top of the range, where stepping on in 16 bits would overflow.
      EXPECT_NE(svg.find(">32000<"), std::string::npos);
      EXPECT_GT(pages, 1u);
    }
  }
}

// The file around the picture: reading the dataset, refusing what cannot be
// drawn, and the temporary file.
class ExportFile : public ::testing::Test {
 protected:
  // Writes a copy, so the caller's dataset stays as it was. A failed assertion here leaves this
  // helper only, and the test goes on.
  void WriteDataset(const std::string& name, const zr::Dataset& d) {
    zr::Dataset copy = d;
    ASSERT_TRUE(zr::WriteDataset(files, name, copy).ok());
  }
  // Sorted because a directory is listed in no fixed order; capitals come before small letters.
  // Listing the whole folder makes a temporary file left behind show as an extra name.
  std::vector<std::string> Folder() const {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dir.Path()))
      names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }
  // The tests export to bare file names and read the results through dir, so they need the working
  // directory to be this folder.
  TempDir dir;
  zr::RealFileSystem files;
};

TEST_F(ExportFile, WritesEachFormatByItsExtension) {
  WriteDataset("rome.zr1", *SmallDataset());
  for (const char* out : {"rome.svg", "ROME.PNG", "rome.pdf", "rome.csv", "rome.json"}) {
    // The last value is the leave to replace an existing file, false here as each name is new.
    // "ROME.PNG" shows that the extension is matched in capitals too.
    const zr::TransferOutcome o = zr::ExportFile(files, {"rome.zr1", out, false}, {});
    EXPECT_EQ(o.exitCode, 0) << out;
    EXPECT_TRUE(o.errors.empty()) << out;
    EXPECT_EQ(o.summary, std::string("zr: wrote ") + out + ": 3 people, 2 events");
  }
  EXPECT_EQ(dir.Read("rome.svg").substr(0, 5), "<?xml");
  EXPECT_NE(dir.Read("rome.svg").find("<title>rome.zr1</title>"), std::string::npos);  // titled with the file
  EXPECT_EQ(dir.Read("ROME.PNG").substr(1, 3), "PNG");
  EXPECT_EQ(dir.Read("rome.pdf").substr(0, 5), "%PDF-");
  EXPECT_EQ(Folder(),
            (std::vector<std::string>{"ROME.PNG", "rome.csv", "rome.json", "rome.pdf", "rome.svg", "rome.zr1"}));
}

TEST_F(ExportFile, RefusesWhatItCannotDrawWithAMessageAndLeavesNoFile) {
  WriteDataset("rome.zr1", *SmallDataset());
  WriteDataset("empty.zr1", zr::Dataset{});
  // The bad year stands at the start of the sixth line, which is the 6:1 that the message must
  // name.
  dir.Write("bad.zr1", "2 -- people\r\n0 -- events\r\n=== PEOPLE\r\n-1\r\nAnn\r\n19x0 0\r\n");
  dir.Write("old.svg", "an old picture");
  std::filesystem::create_directory(dir.Path() + "/taken.svg");
  struct Case {
    const char* in;
    const char* out;
    const char* message;
  };
  const Case cases[] = {
      {"missing.zr1", "out.svg", "zr: cannot read missing.zr1 (open: No such file or directory)"},
      {"empty.zr1", "out.svg", "zr: empty.zr1 has no people and no events to draw; nothing was written"},
      {"bad.zr1", "out.svg", "bad.zr1:6:1: error: '19x0' is not a number of 16 bits"},
      {"rome.zr1", "out.gif", "zr: out.gif: the extension names no export format (.csv, .json, .svg, .png or .pdf)"},
      {"rome.zr1", "old.svg", "zr: old.svg exists; --force replaces it"},
      {"rome.zr1", "no/such/folder/out.svg",
       "zr: cannot write no/such/folder/out.svg (create: No such file or directory); nothing was written"},
  };
  for (const Case& c : cases) {
    const zr::TransferOutcome o = zr::ExportFile(files, {c.in, c.out, false}, {});
    EXPECT_EQ(o.exitCode, 1) << c.in;
    // Compares the whole list, so a second message after the first would fail too.
    EXPECT_EQ(o.errors, std::vector<std::string>{c.message});
    EXPECT_EQ(o.summary, "");
  }
  // Asked to replace: a folder in the way still fails, and leaves no file.
  const zr::TransferOutcome o = zr::ExportFile(files, {"rome.zr1", "taken.svg", true}, {});
  // With leave to replace, the export gets as far as the rename, and a file cannot be renamed over
  // a folder. By then the temporary file exists, so the listing below also shows that it was
  // removed.
  EXPECT_EQ(o.errors,
            std::vector<std::string>{"zr: cannot write taken.svg (rename: Is a directory); nothing was written"});
  EXPECT_EQ(dir.Read("old.svg"), "an old picture");
  EXPECT_EQ(Folder(), (std::vector<std::string>{"bad.zr1", "empty.zr1", "old.svg", "rome.zr1", "taken.svg"}));
}

TEST_F(ExportFile, ReplacesAnOldPictureWhenAskedAndAFailedWriteKeepsItWhole) {
  WriteDataset("rome.zr1", *SmallDataset());
  dir.Write("rome.svg", "the old picture");
  for (auto step :
       {zr::RealFileSystem::Step::Write, zr::RealFileSystem::Step::Sync, zr::RealFileSystem::Step::Rename}) {
    // Breaks one step at a time, up to the rename that would put the new picture in place. The old
    // one must survive each of them.
    FailingFileSystem failing(step, ENOSPC);
    const zr::TransferOutcome o = zr::ExportFile(failing, {"rome.zr1", "rome.svg", true}, {});
    ASSERT_EQ(o.errors.size(), 1u);
    EXPECT_NE(o.errors[0].find("cannot write rome.svg ("), std::string::npos) << o.errors[0];
    EXPECT_NE(o.errors[0].find("No space left on device); nothing was written"), std::string::npos) << o.errors[0];
    EXPECT_EQ(dir.Read("rome.svg"), "the old picture");
    EXPECT_EQ(Folder(), (std::vector<std::string>{"rome.svg", "rome.zr1"}));
  }
  // The same request on the real file system succeeds, so the failures above came from the broken
  // step.
  EXPECT_EQ(zr::ExportFile(files, {"rome.zr1", "rome.svg", true}, {}).exitCode, 0);
  EXPECT_EQ(dir.Read("rome.svg").substr(0, 5), "<?xml");
}

}  // namespace
