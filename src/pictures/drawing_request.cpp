/*
 * Packs a picture or a set of printed pages into one string of bytes and unpacks such a string
 * into a DrawingRequest. The two request functions write through FieldWriter; ReadDrawingRequest
 * looks at the leading mark and hands the rest to ReadPicture or ReadPages, which take the fields
 * through FieldReader. The bytes carry no field names, so writer and reader must keep the same
 * fields in the same order. A read that fails anywhere ends in one message for the caller.
 */
#include "pictures/drawing_request.h"

#include <cstdint>
#include <optional>

#include "dataset/dataset_file.h"

namespace zr {
namespace {

// A request: a mark, then fields, each a number or a text; a number is 4
// bytes, least significant first, and a text its length as a number, then
// its bytes.
constexpr std::string_view kPictureMark = "zr-picture-2";
constexpr std::string_view kPagesMark = "zr-pages-2";

class FieldWriter {
 public:
  explicit FieldWriter(std::string_view mark) { Text(mark); }
  void Number(uint32_t n) {
    // 1450 is 0x05AA and goes out as AA 05 00 00. Shifting gives these bytes whatever the
    // machine's own byte order.
    for (int shift = 0; shift < 32; shift += 8) bytes_ += static_cast<char>((n >> shift) & 0xFF);
  }
  void Text(std::string_view text) {
    Number(static_cast<uint32_t>(text.size()));
    bytes_.append(text);
  }
  std::string Take() { return std::move(bytes_); }

 private:
  std::string bytes_;
};

class FieldReader {
 public:
  explicit FieldReader(std::string_view bytes) : bytes_(bytes) {}
  std::optional<uint32_t> Number() {
    if (bytes_.size() < 4) return std::nullopt;
    uint32_t n = 0;
    // Starts at the last of the four bytes, the most significant. Without the cast to uint8_t, a
    // signed char of 0xAA would widen to 0xFFFFFFAA and spoil the higher bytes.
    for (int k = 3; k >= 0; --k) n = n << 8 | static_cast<uint8_t>(bytes_[static_cast<size_t>(k)]);
    bytes_.remove_prefix(4);
    return n;
  }
  std::optional<std::string_view> Text() {
    const std::optional<uint32_t> size = Number();
    // The length is compared with what is left first: substr would quietly shorten the text, and
    // remove_prefix must not go past the end.
    if (!size || *size > bytes_.size()) return std::nullopt;
    const std::string_view text = bytes_.substr(0, *size);
    bytes_.remove_prefix(*size);
    return text;
  }
  bool AtEnd() const { return bytes_.empty(); }

 private:
  // A view of the caller's bytes, which must outlive the reader and the texts it hands out.
  std::string_view bytes_;
};

// A number that must name one of `count` values of an enumeration.
template <typename Enum>
bool ReadChoice(FieldReader& in, uint32_t count, Enum& value) {
  const std::optional<uint32_t> n = in.Number();
  // Tested before the cast, so no value outside the enumeration gets in; a new enumerator needs a
  // higher `count` at the call.
  if (!n || *n >= count) return false;
  value = static_cast<Enum>(*n);
  return true;
}

bool ReadPicture(FieldReader& in, DrawingRequest& request) {
  request.kind = DrawingRequest::Kind::Picture;
  PictureOptions& o = request.options;
  if (!ReadChoice(in, 3, request.format) || !ReadChoice(in, 2, o.peopleColors) || !ReadChoice(in, 3, o.eventColors) ||
      !ReadChoice(in, 2, o.paper))
    return false;
  const std::optional<uint32_t> dpi = in.Number();
  const std::optional<std::string_view> title = in.Text();
  const std::optional<std::string_view> date = in.Text();
  const std::optional<std::string_view> dataset = in.Text();
  // Compared while still unsigned: a dpi of -1 is written as 4294967295 and is refused here.
  if (!dpi || !title || !date || !dataset || *dpi > static_cast<uint32_t>(kHighestDpi)) return false;
  o.dpi = static_cast<int>(*dpi);
  o.title = *title;
  o.date = *date;
  request.dataset = std::make_unique<Dataset>();
  return ParseDataset(*dataset, *request.dataset).ok();
}

bool ReadPages(FieldReader& in, DrawingRequest& request) {
  request.kind = DrawingRequest::Kind::Pages;
  const std::optional<uint32_t> count = in.Number();
  // The page count comes before the paper, as PagesRequest writes them.
  if (!ReadChoice(in, 2, request.paper) || !count) return false;
  for (uint32_t p = 0; p < *count; ++p) {
    const std::optional<uint32_t> lines = in.Number();
    if (!lines || *lines > static_cast<uint32_t>(kPrintedLines)) return false;
    PrintedPage page;
    for (uint32_t l = 0; l < *lines; ++l) {
      const std::optional<std::string_view> line = in.Text();
      if (!line) return false;
      page.emplace_back(*line);
    }
    request.pages.push_back(std::move(page));
  }
  return true;
}

}  // namespace

std::string PictureRequest(const Dataset& dataset, const PictureOptions& options, PictureFormat format) {
  FieldWriter out(kPictureMark);
  out.Number(static_cast<uint32_t>(format));
  out.Number(static_cast<uint32_t>(options.peopleColors));
  out.Number(static_cast<uint32_t>(options.eventColors));
  out.Number(static_cast<uint32_t>(options.paper));
  out.Number(static_cast<uint32_t>(options.dpi));
  out.Text(options.title);
  out.Text(options.date);
  out.Text(DatasetBytes(dataset));
  return out.Take();
}

std::string PagesRequest(const std::vector<PrintedPage>& pages, Paper paper) {
  FieldWriter out(kPagesMark);
  out.Number(static_cast<uint32_t>(pages.size()));
  out.Number(static_cast<uint32_t>(paper));
  for (const PrintedPage& page : pages) {
    out.Number(static_cast<uint32_t>(page.size()));
    for (const std::string& line : page) out.Text(line);
  }
  return out.Take();
}

bool ReadDrawingRequest(std::string_view bytes, DrawingRequest& request, std::string& error) {
  FieldReader in(bytes);
  const std::optional<std::string_view> mark = in.Text();
  bool read = false;
  if (mark == kPictureMark) read = ReadPicture(in, request);
  if (mark == kPagesMark) read = ReadPages(in, request);
  // Bytes left over after the last field also fail the request. On false, `request` may already be
  // partly filled.
  if (!read || !in.AtEnd()) {
    error = "the drawing module was given a request it cannot read (another build of zr?)";
    return false;
  }
  return true;
}

}  // namespace zr
