/*
 * Checks how people and events become a timeline chart: year range, scale and ticks first, then
 * bars, names, lanes, colours, legend and rows. The layout tests fill a dataset through the
 * fixture, pass it to LayOutPicture at 3 points a year, and read items back by record number or by
 * lane. Expected positions come largely from the layout's own X and the constants in zr::picture.
 * One fixed text measure decides whether names fit, so results do not depend on installed fonts.
 */
#include "pictures/picture_layout.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <random>

#include "pictures/picture_fixture.h"

namespace {

using namespace zrtest;
using zr::BarEnd;
using zr::PictureItem;
using zr::PictureLayout;

// In the name font this gives 4.8 points a character: 14.4 for "Ann", 72 for the fifteen of
// "Augustus Caesar".
const FixedMeasure kMeasure;

std::unique_ptr<zr::Dataset> NewDataset() {
  auto d = std::make_unique<zr::Dataset>();
  NameTables(*d);
  return d;
}

// People and events are numbered separately, so the number alone is ambiguous. The reference
// points into layout.items and is good only while that layout lives unchanged. A missing record
// throws and so fails the test.
const PictureItem& ItemOf(const PictureLayout& layout, bool person, int number) {
  for (const PictureItem& item : layout.items)
    if (item.person == person && item.number == number) return item;
  throw std::runtime_error("no such item");
}

TEST(PictureYears, AreTheEarliestAndLatestYearOfAnyRecord) {
  auto d = NewDataset();
  int16_t first = 1;
  int16_t last = 1;
  EXPECT_FALSE(zr::RecordYears(*d, first, last));
  Person(*d, "Ann", 1900, 1950);
  Event(*d, "Late", 1960, 1940);  // ends before it starts
  Person(*d, "Backwards", 1890, 1880);
  // Both years of a record count, whichever comes first: the minimum 1880 is an end year, the
  // maximum 1960 a start year.
  ASSERT_TRUE(zr::RecordYears(*d, first, last));
  EXPECT_EQ(first, 1880);
  EXPECT_EQ(last, 1960);
}

TEST(PictureScale, OfTheSinglePictureFollowsTheSpan) {
  struct Case {
    int span;
    double pointsPerYear;
  };
  // Up to 160 years the scale is 480 / span, so a short span still gets 480 points. It then stays
  // at 3 until 4800 years fill 14400 points. Beyond that the width is held: 14400 / 9600 = 1.5.
  const Case cases[] = {
      {1, 480}, {100, 4.8}, {160, 3}, {1000, 3}, {4800, 3}, {9600, 1.5}, {65536, 14400.0 / 65536},
  };
  for (const Case& c : cases) EXPECT_DOUBLE_EQ(zr::ImagePointsPerYear(c.span), c.pointsPerYear) << "span " << c.span;
}

TEST(PictureScale, OfThePagesFitsOnePageOrKeepsThreePointsAYear) {
  const double page = 794;
  const double tail = 100;
  // A short span fills the page.
  EXPECT_DOUBLE_EQ(zr::PagePointsPerYear(50, page, tail), (page - zr::picture::kLeftRoom - tail) / 50);
  // A long one stays legible over several pages.
  EXPECT_DOUBLE_EQ(zr::PagePointsPerYear(3000, page, tail), 3);
  // The whole 16-bit range is narrowed to at most 32 pages side by side.
  const double whole = zr::PagePointsPerYear(65536, page, tail);
  // At 3 points a year the range would take 196608 points, about 248 pages.
  EXPECT_LT(whole, 3);
  EXPECT_LE(65536 * whole + zr::picture::kLeftRoom + tail, 32 * page + 1e-6);
  // The lower bound catches a scale narrowed further than the page limit asks.
  EXPECT_GT(65536 * whole, 31 * page);
}

TEST(PictureTicks, AreTheSmallestStepThatKeepsLabelsApart) {
  struct Case {
    double pointsPerYear;
    int step;
  };
  // Each step here puts 28 to 50 points between ticks. At 14 points a year one year is too close,
  // two give 28; at 0.22 a step of 100 would give only 22, so 200 is taken.
  const Case cases[] = {{30, 1}, {14, 2}, {3, 10}, {1.5, 20}, {0.6, 50}, {0.3, 100}, {0.22, 200}, {0.001, 50000}};
  for (const Case& c : cases) EXPECT_EQ(zr::TickStep(c.pointsPerYear), c.step) << c.pointsPerYear;
}

TEST(PictureLayout, PutsEachBarOnTheColumnsOfItsYears) {
  auto d = NewDataset();
  Person(*d, "Ann", 1900, 1910);
  Person(*d, "Backwards", 1930, 1920);
  Person(*d, "One year", 1905, 1905);
  Event(*d, "Flood", 1915, 1915);
  Event(*d, "War", 1901, 1904);
  // Without a page width the chart is one unbroken picture, and X(y) is kLeftRoom + 3 * (y -
  // 1900).
  const PictureLayout layout = zr::LayOutPicture(*d, {}, 3, kMeasure);
  EXPECT_EQ(layout.firstYear, 1900);
  EXPECT_EQ(layout.lastYear, 1930);
  EXPECT_DOUBLE_EQ(layout.X(1900), zr::picture::kLeftRoom);

  const PictureItem& ann = ItemOf(layout, true, 1);
  EXPECT_DOUBLE_EQ(ann.barLeft, layout.X(1900));
  EXPECT_DOUBLE_EQ(ann.barRight, layout.X(1911));  // the last year is covered whole
  EXPECT_FALSE(ann.point);
  const PictureItem& backwards = ItemOf(layout, true, 2);
  EXPECT_DOUBLE_EQ(backwards.barLeft, layout.X(1920));
  EXPECT_DOUBLE_EQ(backwards.barRight, layout.X(1931));
  const PictureItem& oneYear = ItemOf(layout, true, 3);
  EXPECT_DOUBLE_EQ(oneYear.barRight - oneYear.barLeft, 3);
  EXPECT_FALSE(oneYear.point);  // a person is a bar even for one year
  const PictureItem& flood = ItemOf(layout, false, 1);
  EXPECT_TRUE(flood.point);
  // The mark is centred on the middle of its year, half of 3 points after X(1915).
  EXPECT_DOUBLE_EQ((flood.barLeft + flood.barRight) / 2, layout.X(1915) + 1.5);
  const PictureItem& war = ItemOf(layout, false, 2);
  EXPECT_FALSE(war.point);
  EXPECT_DOUBLE_EQ(war.barRight, layout.X(1905));
}

TEST(PictureLayout, ShowsApproximateAndReignEndsAsTheScreenMarksThem) {
  struct Case {
    zr::DateKind start;
    zr::DateKind end;
    BarEnd left;
    BarEnd right;
  };
  const Case cases[] = {
      {zr::kNormal, zr::kNormal, BarEnd::Solid, BarEnd::Solid},
      {zr::kApproximate, zr::kReign, BarEnd::Lighter, BarEnd::Hatched},
      {zr::kReign, zr::kApproximate, BarEnd::Hatched, BarEnd::Lighter},
      {7, -1, BarEnd::Solid, BarEnd::Solid},  // kinds a file can hold that mean nothing
  };
  for (const Case& c : cases) {
    auto d = NewDataset();
    // This refers to the record in the dataset, so the kinds must be set before LayOutPicture
    // reads them.
    zr::PersonRec& p = Person(*d, "Ann", 1900, 1950);
    p.startKind = c.start;
    p.endKind = c.end;
    const PictureLayout layout = zr::LayOutPicture(*d, {}, 3, kMeasure);
    const PictureItem& item = layout.items.at(0);
    EXPECT_EQ(item.leftEnd, c.left) << c.start << "/" << c.end;
    EXPECT_EQ(item.rightEnd, c.right) << c.start << "/" << c.end;
    // A marked end leaves room for its mark beside the bar.
    EXPECT_EQ(item.left < item.barLeft, c.left != BarEnd::Solid);
  }
  // A person whose end lies before the start shows the start's mark on the right.
  auto d = NewDataset();
  zr::PersonRec& p = Person(*d, "Backwards", 1950, 1900);
  p.startKind = zr::kReign;
  const PictureLayout layout = zr::LayOutPicture(*d, {}, 3, kMeasure);
  const PictureItem& item = layout.items.at(0);
  // The left edge is now the end year 1900, whose kind was not changed, so it is solid.
  EXPECT_EQ(item.leftEnd, BarEnd::Solid);
  EXPECT_EQ(item.rightEnd, BarEnd::Hatched);
}

TEST(PictureLayout, WritesANameInsideItsBarOnlyWhenItFits) {
  auto d = NewDataset();
  Person(*d, "Ann", 1900, 1910);              // 33 points of bar, 14.4 of name
  Person(*d, "Augustus Caesar", 1900, 1910);  // 72 points of name
  Event(*d, "War", 1900, 1910);
  Event(*d, "Flood", 1900, 1900);
  const PictureLayout layout = zr::LayOutPicture(*d, {}, 3, kMeasure);
  const PictureItem& ann = ItemOf(layout, true, 1);
  EXPECT_TRUE(ann.nameInside);
  // The right edge covers bar and name together, and lanes are packed by it; a name inside adds
  // nothing.
  EXPECT_DOUBLE_EQ(ann.right, ann.barRight);
  const PictureItem& augustus = ItemOf(layout, true, 2);
  EXPECT_FALSE(augustus.nameInside);
  EXPECT_DOUBLE_EQ(augustus.right, augustus.barRight + zr::picture::kNameGap + 72);
  EXPECT_TRUE(ItemOf(layout, false, 1).nameInside);
  EXPECT_FALSE(ItemOf(layout, false, 2).nameInside);  // a point has no inside
}

TEST(PictureLayout, OnPagesPutsEachNameWholeOnEveryPageItsBarTouches) {
  // Pages 300 points wide at 3 points a year: 100 years a page, from 1900
  // at chart x 12.
  const double page = 300;
  auto d = NewDataset();
  // With 1900 at 12, the bar runs from 12 to 12 + 250 * 3 = 762 and touches pages 0, 1 and 2.
  Person(*d, "Everyone", 1900, 2149);          // over three pages
  // The bar runs from 252 to 294 and the name takes 76.8, so after the bar it would pass 300 and
  // must go before it.
  Person(*d, "Edge of the page", 1980, 1993);  // a name beside would cross the edge
  // The bar runs from 282 to 312, with 18 points on one page and 12 on the next, against 28.8 of
  // name.
  Person(*d, "Across", 1990, 1999);            // crosses the edge, too short for its name
  Event(*d, "Flood", 1995, 1995);              // a point near the edge
  Person(*d, "Middle", 1920, 1930);
  const PictureLayout layout = zr::LayOutPicture(*d, {}, 3, kMeasure, page);
  auto pageOf = [&](const zr::NameLabel& l) { return static_cast<int>(std::floor(l.left / page)); };
  for (const PictureItem& item : layout.items) {
    SCOPED_TRACE(item.name);
    std::vector<int> pages;
    // Taking 1e-9 off the right edge keeps a label that ends exactly on a page boundary from
    // counting as crossing it.
    for (const zr::NameLabel& label : item.labels) {
      // Whole on one page, and within what the packing kept for the record.
      EXPECT_EQ(pageOf(label), static_cast<int>(std::floor((label.left + label.width - 1e-9) / page)));
      EXPECT_GE(label.left, item.left);
      EXPECT_LE(label.left + label.width, item.right);
      // The list of pages is still empty for the first label, so this check must come before the
      // push_back.
      EXPECT_EQ(label.continued, !pages.empty());
      pages.push_back(pageOf(label));
    }
    // One label for each page the bar touches, in page order.
    const int first = static_cast<int>(std::floor(item.barLeft / page));
    // The right edge is exclusive: a bar ending at 600 gives ceil(2) - 1 = 1 and does not touch
    // page 2.
    const int last = static_cast<int>(std::ceil(item.barRight / page)) - 1;
    std::vector<int> touched;
    for (int p = first; p <= last; ++p) touched.push_back(p);
    EXPECT_EQ(pages, touched);
  }
  const PictureItem& everyone = ItemOf(layout, true, 1);
  ASSERT_EQ(everyone.labels.size(), 3u);
  EXPECT_TRUE(everyone.labels[1].onBar);
  // The bar enters this page from its edge, so the name starts just inside that edge; its width
  // includes the mark before it.
  EXPECT_DOUBLE_EQ(everyone.labels[1].left, page + zr::picture::kNamePad);
  EXPECT_DOUBLE_EQ(everyone.labels[1].width,
                   kMeasure.Width(std::string(zr::kContinuedMark) + "Everyone", zr::picture::kNameFont));
  const PictureItem& edge = ItemOf(layout, true, 2);
  ASSERT_EQ(edge.labels.size(), 1u);
  EXPECT_FALSE(edge.labels[0].onBar);
  EXPECT_DOUBLE_EQ(edge.labels[0].left + edge.labels[0].width, edge.barLeft - zr::picture::kNameGap);
  const PictureItem& across = ItemOf(layout, true, 3);
  ASSERT_EQ(across.labels.size(), 2u);
  EXPECT_LT(across.labels[0].left, across.barLeft);                                  // before the bar on the first page
  EXPECT_DOUBLE_EQ(across.labels[1].left, across.barRight + zr::picture::kNameGap);  // after it on the next
  const PictureItem& middle = ItemOf(layout, true, 4);
  ASSERT_EQ(middle.labels.size(), 1u);
  EXPECT_DOUBLE_EQ(middle.labels[0].left, middle.barRight + zr::picture::kNameGap);
  // One picture: one label a record, as before.
  for (const PictureItem& item : zr::LayOutPicture(*d, {}, 3, kMeasure).items) EXPECT_EQ(item.labels.size(), 1u);
}

TEST(PictureLayout, PacksRecordsIntoLanesWhereNothingOverlaps) {
  auto d = NewDataset();
  // A fixed seed gives the same records on every run, so a failure can be repeated.
  std::mt19937 engine(7);
  for (int n = 0; n < 300; ++n) {
    const auto start = static_cast<int16_t>(1000 + engine() % 800);
    const auto end = static_cast<int16_t>(start + engine() % 90);
    Person(*d, "Person " + std::to_string(n), start, end);
    Event(*d, "Event " + std::to_string(n), start, static_cast<int16_t>(start + engine() % 3));
  }
  const PictureLayout layout = zr::LayOutPicture(*d, {}, 3, kMeasure);
  size_t placed = 0;
  for (const auto* lanes : {&layout.peopleLanes, &layout.eventLanes}) {
    for (size_t k = 0; k < lanes->size(); ++k) {
      // A lane holds indexes into layout.items. Comparing neighbours is enough: if each item
      // starts beyond the right edge of the one before, no earlier one reaches it.
      const auto& lane = (*lanes)[k];
      for (size_t i = 0; i < lane.size(); ++i) {
        EXPECT_EQ(layout.items[lane[i]].lane, static_cast<int>(k));
        if (i > 0) {
          EXPECT_GE(layout.items[lane[i]].left, layout.items[lane[i - 1]].right + zr::picture::kLaneGap);
        }
      }
      placed += lane.size();
    }
  }
  // The checks above see only placed records; this total of 300 people and 300 events shows one
  // left out.
  EXPECT_EQ(placed, 600u);
  // Packing shares lanes: far fewer lanes than records.
  EXPECT_LT(layout.peopleLanes.size(), 150u);
  // Every record lies within the chart.
  for (const PictureItem& item : layout.items) {
    EXPECT_GE(item.left, 0);
    EXPECT_LE(item.right, layout.chartWidth);
  }
}

TEST(PictureLayout, ColoursEachRecordByTheChosenCategory) {
  auto d = NewDataset();
  Person(*d, "Ann", 1900, 1950, 2, 5);
  // All the links differ, so the colour tells which one was used: nation2 is 9, and 9 % 15 + 1 =
  // 10.
  Event(*d, "War", 1910, 1920, 3, 6, 9);
  struct Case {
    const char* people;
    const char* events;
    uint8_t personColor;
    uint8_t eventColor;
  };
  // Entry k has colour k % 15 + 1.
  const Case cases[] = {
      {"faction", "group", 3, 4},
      {"vocation", "nation1", 6, 7},
      {"faction", "nation2", 3, 10},
  };
  for (const Case& c : cases) {
    zr::PictureOptions options;
    // One function takes both kinds of word, and each changes its own setting, so both can be
    // applied to the same options.
    ASSERT_TRUE(zr::ApplyColorsWord(c.people, options));
    ASSERT_TRUE(zr::ApplyColorsWord(c.events, options));
    const PictureLayout layout = zr::LayOutPicture(*d, options, 3, kMeasure);
    EXPECT_EQ(ItemOf(layout, true, 1).color, c.personColor) << c.people;
    EXPECT_EQ(ItemOf(layout, false, 1).color, c.eventColor) << c.events;
  }
  zr::PictureOptions options;
  EXPECT_FALSE(zr::ApplyColorsWord("nation3", options));
  EXPECT_FALSE(zr::ApplyColorsWord("", options));
  EXPECT_TRUE(zr::ApplyColorsWord("Vocation", options));
  EXPECT_EQ(options.peopleColors, zr::PeopleColors::Vocation);
}

TEST(PictureLegend, ListsTheEntriesRecordsUseInNumberOrder) {
  auto d = NewDataset();
  // An entry in use without a name is still listed, as "(entry 4)".
  d->factions[4].name.clear();
  Person(*d, "Ann", 1900, 1950, 7);
  Person(*d, "Bob", 1900, 1950, 2);
  Person(*d, "Cid", 1900, 1950, 7);
  Person(*d, "Dan", 1900, 1950, 4);
  Person(*d, "Eve", 1900, 1950, 31);  // a link a file can hold, outside the table
  Event(*d, "War", 1910, 1920, 1, 2, 3);
  zr::PictureOptions options;
  options.eventColors = zr::EventColors::Nation2;
  const PictureLayout layout = zr::LayOutPicture(*d, options, 3, kMeasure);
  ASSERT_EQ(layout.legend.size(), 2u);
  EXPECT_EQ(layout.legend[0].heading, "People by faction:");
  std::vector<std::string> names;
  for (const zr::LegendEntry& e : layout.legend[0].entries) names.push_back(e.name);
  // Entries follow their numbers, not the records' order. Faction 7 is used twice but listed once,
  // and the link outside the table comes last as "(none)".
  EXPECT_EQ(names, (std::vector<std::string>{"Faction 2", "(entry 4)", "Faction 7", "(none)"}));
  EXPECT_EQ(layout.legend[0].entries[2].color, 8);
  // The link 31 does not go through the colour rule, which would give 31 % 15 + 1 = 2.
  EXPECT_EQ(layout.legend[0].entries[3].color, 7);
  EXPECT_EQ(layout.legend[1].heading, "Events by nation 2:");
  ASSERT_EQ(layout.legend[1].entries.size(), 1u);
  EXPECT_EQ(layout.legend[1].entries[0].name, "Nation 3");
}

TEST(PictureLegend, WrapsToTheWidthItIsGiven) {
  auto d = NewDataset();
  // Twenty factions make twenty entries in one section, there being no events, so a wide legend
  // needs only one line.
  for (int16_t k = 1; k <= 20; ++k) Person(*d, "P", 1900, 1950, k);
  const PictureLayout layout = zr::LayOutPicture(*d, {}, 3, kMeasure);
  int wide = 0;
  int narrow = 0;
  zr::PlaceLegend(layout.legend, 10000, kMeasure, wide);
  // The pieces are returned and the line count is set through the last argument.
  const auto pieces = zr::PlaceLegend(layout.legend, 300, kMeasure, narrow);
  EXPECT_EQ(wide, 1);
  EXPECT_GT(narrow, 3);
  for (const zr::LegendPiece& piece : pieces) {
    const double width = piece.swatch ? zr::picture::kLegendSwatch : kMeasure.Width(piece.text, piece.font);
    EXPECT_LE(piece.x + width, 300) << piece.text;
  }
}

TEST(PictureRows, HoldAHeadingAndTheLanesOfEachSectionThatHasRecords) {
  auto d = NewDataset();
  Person(*d, "Ann", 1900, 1950);
  Person(*d, "Bob", 1900, 1950);
  PictureLayout layout = zr::LayOutPicture(*d, {}, 3, kMeasure);
  // Ann and Bob cover the same years and cannot share a lane, which gives one heading and two
  // lanes. Without events there is no events heading.
  ASSERT_EQ(layout.rows.size(), 3u);
  EXPECT_EQ(layout.rows[0].kind, zr::RowKind::PeopleHeading);
  EXPECT_EQ(layout.rows[2].kind, zr::RowKind::PeopleLane);
  EXPECT_DOUBLE_EQ(layout.rowsHeight, zr::picture::kHeadingHeight + 2 * zr::picture::kLaneHeight);
  EXPECT_EQ(layout.legend.size(), 1u);

  Event(*d, "War", 1910, 1920);
  layout = zr::LayOutPicture(*d, {}, 3, kMeasure);
  ASSERT_EQ(layout.rows.size(), 5u);
  EXPECT_EQ(layout.rows[3].kind, zr::RowKind::EventsHeading);
  EXPECT_EQ(layout.rows[4].kind, zr::RowKind::EventsLane);
  // Above the events lane stand two headings and two people lanes.
  EXPECT_DOUBLE_EQ(layout.rows[4].top, zr::picture::kHeadingHeight * 2 + 2 * zr::picture::kLaneHeight);
}

TEST(PictureText, IsTheRecordsCodePageTranslated) {
  // Byte 0x82 becomes é, and 0x04 becomes the diamond the code page shows for it, not a control
  // character.
  EXPECT_EQ(zr::Utf8Text("Caf\x82 \x04"), "Caf\xC3\xA9 \xE2\x99\xA6");
  EXPECT_EQ(zr::AxisYear(-480), "-480");
  EXPECT_EQ(zr::AxisYear(1066), "1066");
}

}  // namespace
