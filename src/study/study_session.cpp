/*
 * Holds a study session on the screen, from checking the dataset to the closing summary.
 * RunStudySession makes the cards, opens the history and builds a Session, then hands them to a
 * StudyScreen, whose Run repeats question, answer and grade until the session is finished or the
 * user leaves. An answer goes to the Session first, and the Review that may come back is appended
 * to the study file at once. The screen keeps references to the cards, file and session, so they
 * must outlive it. The helpers at the top turn records into words and find a record's neighbours
 * in time.
 */
#include "study/study_session.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "app/menu_ops.h"
#include "app/message.h"
#include "app/pop_up.h"
#include "study/answer.h"
#include "study/cards.h"
#include "study/fsrs.h"
#include "study/session.h"
#include "study/stats.h"
#include "study/study_file.h"
#include "text/cp437.h"
#include "timeline/timeline_viewer.h"
#include "toolkit/line_editor.h"
#include "toolkit/window.h"

namespace zr::study {
namespace {

// The widest text the message window shows.
constexpr size_t kMessageRoom = 70;

// Lengths are in bytes, and `room` must be at least 3 because the subtraction is unsigned. With a
// room of 70, a text of 71 bytes keeps its first 67 and gets the dots.
std::string Cut(std::string text, size_t room) {
  if (text.size() <= room) return text;
  return text.substr(0, room - 3) + "...";
}

// The base name of a path, for the window's title.
std::string BaseName(const std::string& path) {
  const size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// A message about the file `path` as the message window shows it: when the
// whole is too wide, the file is named by its name alone, so that what is
// said of it still shows.
std::string AboutFile(std::string text, const std::string& path) {
  // An empty path counts as not found, since find would report it at position 0. Only the first
  // mention of the path is shortened.
  const size_t at = path.empty() ? std::string::npos : text.find(path);
  if (text.size() > kMessageRoom && at != std::string::npos) text.replace(at, path.size(), BaseName(path));
  return Cut(std::move(text), kMessageRoom);
}

// An unset variable and an empty one look alike to callers. The null check is needed because a
// std::string cannot be made from a null pointer.
std::string EnvironmentValue(const char* name) {
  const char* value = std::getenv(name);
  return value ? value : "";
}

// `digit` is written only on a match, and a range with `highest` below `lowest` matches nothing.
// Both bounds must lie in 0 to 9, as each number is turned into one character.
bool IsDigitKey(uint16_t key, int lowest, int highest, int& digit) {
  for (int d = lowest; d <= highest; ++d) {
    if (key == tk::key::ForChar(static_cast<uint8_t>('0' + d))) {
      digit = d;
      return true;
    }
  }
  return false;
}

// `lower` must be a lower-case ASCII letter: 'q' - 'a' + 'A' gives 'Q'.
bool IsLetterKey(uint16_t key, char lower) {
  return key == tk::key::ForChar(static_cast<uint8_t>(lower)) ||
         key == tk::key::ForChar(static_cast<uint8_t>(lower - 'a' + 'A'));
}

const char* GradeName(Grade grade) {
  switch (grade) {
    case Grade::Again: return "Again";
    case Grade::Hard: return "Hard";
    case Grade::Good: return "Good";
    case Grade::Easy: return "Easy";
  }
  // Reached only by a value outside the four grades; without a default case, a compiler can warn
  // when a grade is added.
  return "";
}

// The span of a record: "490 BC", "431 BC to 404 BC", "born 638 BC, died 558 BC".
std::string SpanWords(const Dataset& d, const RecordRef& r) {
  if (r.isEvent) {
    const EventRec& e = d.Event(r.number);
    std::string text = YearWords(e.startYear, e.startKind);
    // Only the years are compared, so when they are equal the end's kind is not shown.
    if (e.endYear != e.startYear) text += " to " + YearWords(e.endYear, e.endKind);
    return text;
  }
  const PersonRec& p = d.Person(r.number);
  return "born " + YearWords(p.startYear, p.startKind) + ", died " + YearWords(p.endYear, p.endKind);
}

// Only the start: "490 BC", "born 638 BC".
std::string StartWords(const Dataset& d, const RecordRef& r) {
  if (r.isEvent) return YearWords(d.Event(r.number).startYear, d.Event(r.number).startKind);
  return "born " + YearWords(d.Person(r.number).startYear, d.Person(r.number).startKind);
}

// Any `line` other than 1 gives the second description.
const std::string& Description(const Dataset& d, const RecordRef& r, int line) {
  if (r.isEvent) return line == 1 ? d.Event(r.number).description1 : d.Event(r.number).description2;
  return line == 1 ? d.Person(r.number).description1 : d.Person(r.number).description2;
}

// A choice as the question lists it: people by their birth, since a
// person comes "first" by the start year.
std::string ChoiceWords(const Dataset& d, const Card& card, const RecordRef& r) {
  if (card.kind == CardKind::WhichFirst && !r.isEvent) return "the birth of " + RecordName(d, r);
  return RecordName(d, r);
}

// The record an answer is about: the one asked, the earlier of two, or the
// event of a contemporary question.
RecordRef AnswerRecord(const Card& card) {
  // rightChoice counts from 1, so 2 means choices[1]. A value outside the list falls through to
  // the card's own record.
  if (card.kind == CardKind::WhichFirst && card.rightChoice >= 1 &&
      static_cast<size_t>(card.rightChoice) <= card.choices.size())
    return card.choices[static_cast<size_t>(card.rightChoice - 1)];
  return card.record;
}

// Every record in timeline order (start year, then people before events,
// then their numbers), to find the records beside one.
class TimelineOrder {
 public:
  explicit TimelineOrder(const Dataset& d) : d_(d) {
    // The counts are held to kMaxRecords so that every number put in the order has a slot in
    // where_.
    const int people = std::clamp<int>(d.personCount, 0, kMaxRecords);
    const int events = std::clamp<int>(d.eventCount, 0, kMaxRecords);
    order_.reserve(static_cast<size_t>(people) + static_cast<size_t>(events));
    for (int n = 1; n <= people; ++n) order_.push_back({false, static_cast<int16_t>(n)});
    for (int n = 1; n <= events; ++n) order_.push_back({true, static_cast<int16_t>(n)});
    // Only start years are compared. The sort must be stable: records of the same year keep the
    // order they were pushed in, people before events and each by number.
    std::stable_sort(order_.begin(), order_.end(), [this](const RecordRef& a, const RecordRef& b) {
      return RecordStartYear(d_, a) < RecordStartYear(d_, b);
    });
    // The inverse of order_: where_ gives a record's position at once, without a search. People
    // use slots up to kMaxRecords and events the ones from kMaxRecords + 1, so the last event slot
    // is 2 * kMaxRecords + 1, the end of the table.
    where_.assign(2 * static_cast<size_t>(kMaxRecords + 1), 0);
    for (size_t i = 0; i < order_.size(); ++i) where_[Slot(order_[i])] = i;
  }

  std::optional<RecordRef> Before(const RecordRef& r) const {
    // The record must be one of those ordered: an unfilled slot holds 0, which is also the
    // position of the first record.
    const size_t i = where_[Slot(r)];
    if (i == 0) return std::nullopt;
    return order_[i - 1];
  }
  std::optional<RecordRef> After(const RecordRef& r) const {
    const size_t i = where_[Slot(r)];
    // Written as i + 1 because size() - 1 would wrap around for an empty order.
    if (i + 1 >= order_.size()) return std::nullopt;
    return order_[i + 1];
  }

 private:
  static size_t Slot(const RecordRef& r) {
    return static_cast<size_t>(r.isEvent ? kMaxRecords + 1 + r.number : r.number);
  }
  // The order is worked out once, in the constructor, so the dataset must outlive this object and
  // keep its records unchanged meanwhile.
  const Dataset& d_;
  std::vector<RecordRef> order_;
  std::vector<size_t> where_;
};

// What the user did at a question.
struct GivenAnswer {
  // Quit leaves the card without an answer, while GaveUp counts as a wrong one and is kept. Both
  // end the session.
  enum class Kind : uint8_t { Answered, Quit, GaveUp } kind = Kind::Answered;
  Verdict verdict = Verdict::Wrong;
  std::string said;  // the answer in words, for the verdict line
};

// What the user did once the answer was shown.
struct Settled {
  Grade grade = Grade::Again;
  // The grade is still kept when this is set; only the cards after it are dropped.
  bool endSession = false;
};

class StudyScreen {
 public:
  StudyScreen(AppContext& ctx, const Clock& clock, const std::vector<Card>& cards, StudyFile& file, Session& session,
              std::string title)
      : ctx_(ctx),
        d_(ctx.dataset),
        clock_(clock),
        cards_(cards),
        file_(file),
        session_(session),
        timeline_(ctx.dataset),
        title_(std::move(title)) {}

  void Run() {
    tk::Ui& ui = ctx_.ui;
    HideMenuAndHelpLine(ctx_);
    ui.HideCursor();
    // Nothing of a session takes the mouse (T's timeline shows its pointer).
    ui.ShowMouseCursor(false);
    ui.cells().Fill(tk::Cell{' ', kDesktopAttr});
    {
      // The inner scope destroys the progress window before ShowSummary opens its own, as the two
      // share a screen row.
      tk::WindowSetup progressSetup = PopUpSetup(ctx_, kProgressWindow, tk::PromptColors);
      progressSetup.title = " " + Cut(title_, 60) + " ";
      tk::Window progress(ui, progressSetup);
      while (!session_.Finished()) {
        DrawProgress(progress);
        // Not read after Keep, since answering may change which card is the current one.
        const Card& card = session_.Current();
        // A window of its own for each card, titled with what the card is.
        tk::WindowSetup questionSetup = PopUpSetup(ctx_, kQuestionWindow, tk::MainColors);
        // The repeat is tested first, so a card that comes back in the same session is titled as
        // such whatever else holds for it.
        questionSetup.title = session_.CurrentIsRepeat() ? " Once more "
                              : session_.CurrentIsNew()  ? " New card "
                                                         : " Review ";
        tk::Window question(ui, questionSetup);
        DrawQuestion(question, card);
        const GivenAnswer given = Ask(question, card);
        // Leaves before Keep, so neither the session nor the file hears of this card.
        if (given.kind == GivenAnswer::Kind::Quit) break;
        if (given.kind == GivenAnswer::Kind::GaveUp) {
          // Giving up skips the answer window, so the grade is the one that follows from the
          // verdict. The result of Keep is not needed, as the loop ends either way.
          Keep(given.verdict, GradeOf(given.verdict));
          break;
        }
        const Settled settled = ShowAnswer(card, given);
        // Keep must stand first: with the operands swapped, ending the session from the answer
        // window would skip it and lose the answer.
        if (!Keep(given.verdict, settled.grade) || settled.endSession) break;
      }
      // The loop draws the counts only before a question, so the last answer is counted in here.
      DrawProgress(progress);
    }
    ShowSummary();
  }

 private:
  // The answer to the schedule and, for a first answer, to the file.
  // False when the file did not take it (the session then ends).
  bool Keep(Verdict verdict, Grade grade) {
    // The session takes the answer before the file is tried, and a failed append does not take it
    // back. No Review means there is nothing to write, which is a success.
    const std::optional<Review> review = session_.Answer(verdict, grade, clock_.Now());
    if (!review) return true;
    const std::string failed = file_.Append(*review);
    if (failed.empty()) return true;
    ShowMessage(ctx_, AboutFile("Not kept: " + failed, file_.Path()),
                static_cast<int16_t>(3 * ctx_.shell.messageSeconds));
    return false;
  }

  void DrawProgress(tk::Window& w) {
    const std::string text = "Due left " + std::to_string(session_.DueLeft()) + "    New left " +
                             std::to_string(session_.NewLeft()) + "    Done " + std::to_string(session_.Done()) +
                             "    Right " + std::to_string(session_.Tally().right);
    // Cleared first, because a shorter line would leave the tail of the longer one before it.
    w.Clear();
    w.Write(2, 1, text);
  }

  void DrawQuestion(tk::Window& w, const Card& card) const {
    // The window is 72 columns wide (5 to 76), so 70 from its second column leave one free on each
    // side. The 74 of the answer window follows from its 76 columns in the same way.
    w.Write(2, 1, Cut(QuestionText(card, d_), 70));
    if (card.IsYearCard()) {
      w.Write(2, 6, "Enter answers   q ends the session   Esc gives up and ends it");
      return;
    }
    // Four choices fill the rows between the question and the keys; fewer
    // stand one row below the question, as a year's field does.
    const int firstRow = card.choices.size() > 3 ? 2 : 3;
    // The limit of four matches the digits AskChoice takes and keeps the choices above the keys on
    // row 6.
    for (size_t i = 0; i < card.choices.size() && i < 4; ++i)
      w.Write(2, firstRow + static_cast<int>(i),
              std::to_string(i + 1) + "  " + ChoiceWords(d_, card, card.choices[i]));
    const std::string keys = card.choices.size() == 2 ? "1 or 2" : "1 to " + std::to_string(card.choices.size());
    w.Write(2, 6, "Press " + keys + " to answer   q ends the session   Esc gives up and ends it");
  }

  GivenAnswer Ask(tk::Window& w, const Card& card) { return card.IsYearCard() ? AskYear(w, card) : AskChoice(card); }

  // Asks until the text reads as a year, is blank, or the editor is left. A text that cannot be
  // read costs nothing: it stays in the field to be corrected.
  GivenAnswer AskYear(tk::Window& w, const Card& card) {
    const tk::Rect in = w.Interior();
    tk::LineEditorSetup field;
    // Window rows count from 1, so top + 2 is row 3, which DrawQuestion leaves blank for a year
    // card.
    field.at = {in.left + 1, in.top + 2};
    field.label = "Year: ";
    field.fieldWidth = kYearFieldWidth;
    field.maxLength = kYearFieldWidth;
    field.labelAttr = w.TextAttr();
    field.fieldAttr = w.Attr(&tk::ColorSet::field);
    // These keys leave the editor without a text, so a q can never be typed into the field.
    field.leaveKeys = {tk::key::ForChar('q'), tk::key::ForChar('Q')};
    for (;;) {
      const tk::LineEdit edit = tk::EditLine(ctx_.ui, field);
      if (!edit.text) {
        // Only Esc gives up; the editor left without a text by another key means quit.
        if (edit.key == tk::key::Esc) return {GivenAnswer::Kind::GaveUp, Verdict::Wrong, ""};
        return {GivenAnswer::Kind::Quit, Verdict::Wrong, ""};
      }
      // A blank field is a wrong answer, not a reading error: it goes on to the answer window,
      // where VerdictLine makes it "Wrong: you said nothing."
      if (edit.text->find_first_not_of(' ') == std::string::npos)
        return {GivenAnswer::Kind::Answered, Verdict::Wrong, "nothing"};
      const YearReading reading = ReadYear(*edit.text);
      // The answer is quoted in the session's own spelling, so -480 typed is reported as 480 BC.
      if (reading.ok)
        return {GivenAnswer::Kind::Answered, JudgeYear(reading.year, card.answerYear, card.answerKind),
                YearWords(reading.year)};
      // Not a year: say why and let it be mended.
      ctx_.ui.Beep();
      std::string why = reading.error.empty() ? "not a year" : reading.error;
      // The spaces wipe what a longer earlier reason left on the row.
      w.Write(2, 4, Cut(why + " (a year is -480, 480 BC or AD 9)", 70) + std::string(70, ' '));
      field.initial = *edit.text;
    }
  }

  // Waits for a key that means something and ignores the rest: with two choices, a 3 does nothing
  // and is not a wrong answer.
  GivenAnswer AskChoice(const Card& card) {
    const int choices = static_cast<int>(std::min<size_t>(card.choices.size(), 4));
    for (;;) {
      const tk::Input in = ctx_.ui.ReadInput();
      if (in.kind != tk::InputKind::Key) continue;
      if (in.key == tk::key::Esc) return {GivenAnswer::Kind::GaveUp, Verdict::Wrong, ""};
      if (IsLetterKey(in.key, 'q')) return {GivenAnswer::Kind::Quit, Verdict::Wrong, ""};
      int digit = 0;
      if (IsDigitKey(in.key, 1, choices, digit))
        return {GivenAnswer::Kind::Answered, JudgeChoice(card, digit), std::to_string(digit)};
    }
  }

  std::string VerdictLine(const Card& card, const GivenAnswer& given) const {
    const bool year = card.IsYearCard();
    switch (given.verdict) {
      case Verdict::Right: return "Right.";
      case Verdict::Close:
        // The tolerance depends on the kind of the date asked, so it is looked up for the card and
        // not written as a fixed number.
        return "Close: you said " + given.said + " (within " + std::to_string(CloseTolerance(card.answerKind)) +
               " years counts as close).";
      case Verdict::Wrong: break;
    }
    return year ? "Wrong: you said " + given.said + "." : "Wrong: you chose " + given.said + ".";
  }

  // Gives the right date in the form that suits the card. A card whose choices do not fit its kind
  // breaks out of the switch and gets the bare name of its record.
  std::string DateLine(const Card& card) const {
    switch (card.kind) {
      case CardKind::EventYear:
      case CardKind::Birth:
      case CardKind::Death: return RecordName(d_, card.record) + ": " + SpanWords(d_, card.record);
      case CardKind::WhichFirst: {
        if (card.choices.size() < 2) break;
        const RecordRef first = AnswerRecord(card);
        // The other of the first two choices: for a right choice of 1 it is choices[1], for 2 it
        // is choices[0].
        const RecordRef other = card.choices[card.rightChoice == 1 ? 1 : 0];
        return "First " + RecordName(d_, first) + " (" + StartWords(d_, first) + "), then " + RecordName(d_, other) +
               " (" + StartWords(d_, other) + ")";
      }
      case CardKind::Contemporary: {
        // Checked because the right choice is used as an index just below.
        if (card.rightChoice < 1 || static_cast<size_t>(card.rightChoice) > card.choices.size()) break;
        const RecordRef person = card.choices[static_cast<size_t>(card.rightChoice - 1)];
        return RecordName(d_, person) + " (" + YearWords(d_.Person(person.number).startYear) + " to " +
               YearWords(d_.Person(person.number).endYear) + ") was alive at " + RecordName(d_, card.record) + ", " +
               YearWords(RecordStartYear(d_, card.record));
      }
    }
    return RecordName(d_, card.record);
  }

  std::string NeighbourLine(const char* label, const std::optional<RecordRef>& r) const {
    // Happens at the two ends of the timeline, where the first record has none before it and the
    // last none after.
    if (!r) return std::string(label) + "(nothing)";
    return std::string(label) + RecordName(d_, *r) + ", " + SpanWords(d_, *r);
  }

  static std::string GradeLine(Grade grade) {
    // The number shown is the enumerator's own value, so it has to agree with the 1 to 4 listed
    // beside it and taken as keys by ShowAnswer.
    return "Grade " + std::to_string(static_cast<int>(grade)) + " " + GradeName(grade) +
           "   1 Again 2 Hard 3 Good 4 Easy   Enter keeps it   T timeline";
  }

  // Returns the grade and leaves the keeping to Run. The exception is a hangup, which unwinds past
  // Run's call of Keep, so the answer has to be kept here before the exception goes on.
  Settled ShowAnswer(const Card& card, const GivenAnswer& given) {
    tk::WindowSetup setup = PopUpSetup(ctx_, kAnswerWindow, tk::PromptColors);
    setup.title = given.verdict == Verdict::Right ? " Right " : given.verdict == Verdict::Close ? " Close " : " Wrong ";
    tk::Window w(ctx_.ui, setup);
    // For a question of which came first this is the earlier record, so the descriptions and the
    // neighbours below are about that one.
    const RecordRef record = AnswerRecord(card);
    const Grade proposed = GradeOf(given.verdict);
    w.Write(2, 1, Cut(VerdictLine(card, given), 74));
    w.Write(2, 2, Cut(DateLine(card), 74), w.Attr(&tk::ColorSet::title));
    w.Write(2, 3, Description(d_, record, 1));
    w.Write(2, 4, Description(d_, record, 2));
    w.Write(2, 5, Cut(NeighbourLine("Before: ", timeline_.Before(record)), 74));
    w.Write(2, 6, Cut(NeighbourLine("After:  ", timeline_.After(record)), 74));
    w.Write(2, 8, GradeLine(proposed));
    for (;;) {
      tk::Input in;
      try {
        in = ctx_.ui.ReadInput();
      } catch (const tk::HangupRequested&) {
        // The terminal went (or the program was told to end) with the answer
        // on the screen: it is kept with the grade proposed.
        Keep(given.verdict, proposed);
        throw;
      }
      if (in.kind != tk::InputKind::Key) continue;
      int digit = 0;
      if (IsDigitKey(in.key, 1, 4, digit)) {
        Grade chosen = proposed;
        GradeFromNumber(digit, chosen);
        return {chosen, false};
      }
      if (in.key == tk::key::Enter) return {proposed, false};
      // Unlike q at the question, q here comes after an answer, which is kept with the proposed
      // grade before the session ends.
      if (in.key == tk::key::Esc || IsLetterKey(in.key, 'q')) return {proposed, true};
      if (IsLetterKey(in.key, 't')) {
        try {
          // The grade is still open after the timeline: the loop goes back to waiting for a key.
          ShowRecordInTimeline(ctx_, record.isEvent ? kEventsSection : kPeopleSection, record.number);
        } catch (const tk::HangupRequested&) {
          Keep(given.verdict, proposed);
          throw;
        }
      }
    }
  }

  // Today's reviews of cards reviewed before today's (first answers only:
  // a repeat is never written), and how many of them were remembered.
  void TodaysRetention(int& reviews, int& remembered) const {
    // Counts from the file's reviews and not from the session's tally, so reviews from earlier
    // sessions of the same day belong to the figure too.
    const int64_t today = DayOf(clock_.Now());
    reviews = 0;
    remembered = 0;
    for (const Review& r : file_.Reviews()) {
      // The first review of a new card leaves reps at 1 and is passed over, since there was
      // nothing yet to remember.
      if (DayOf(r.time) != today || r.after.reps < 2) continue;
      ++reviews;
      // Hard, Good and Easy all count as remembered.
      if (r.grade != Grade::Again) ++remembered;
    }
  }

  // Rounded to the nearest whole number, halves upward: 7 of 8 is 0.875 and shows as 88%.
  static std::string Percent(double share) { return std::to_string(std::lround(share * 100.0)) + "%"; }

  static std::string DayLabel(int64_t day) {
    static constexpr const char* kWeekdays[] = {"Thu", "Fri", "Sat", "Sun", "Mon", "Tue", "Wed"};  // day 0: Thursday
    static constexpr const char* kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                              "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    const CivilDate date = DateFromDay(day);
    // The remainder of a negative day is negative in C++, so 7 is added and the remainder taken
    // again: day -1 gives 6, a Wednesday.
    const int64_t weekday = ((day % 7) + 7) % 7;
    // The day is padded to two digits so that every label is ten characters wide, as in "Thu 01
    // Jan", and ends before the bars at column 13.
    std::string text = std::string(kWeekdays[weekday]) + " " + (date.day < 10 ? "0" : "") + std::to_string(date.day) +
                       " " + kMonths[std::clamp(date.month, 1, 12) - 1];
    return text;
  }

  void ShowSummary() {
    tk::WindowSetup setup = PopUpSetup(ctx_, kSummaryWindow, tk::PromptColors);
    setup.title = " Session summary ";
    tk::Window w(ctx_.ui, setup);
    const SessionTally& t = session_.Tally();
    w.Write(2, 1,
            "Cards answered " + std::to_string(t.answered) + ":   right " + std::to_string(t.right) + "   close " +
                std::to_string(t.close) + "   wrong " + std::to_string(t.wrong));
    int reviews = 0, remembered = 0;
    TodaysRetention(reviews, remembered);
    const std::string asked = "asked for " + Percent(ctx_.shell.study.retention);
    if (reviews == 0) {
      w.Write(2, 3, "Retention today: no reviews yet (" + asked + ")");
    } else {
      w.Write(2, 3,
              "Retention today " + Percent(static_cast<double>(remembered) / reviews) + ", " +
                  std::to_string(remembered) + " of " + std::to_string(reviews) + " reviews (" + asked + ")");
    }
    w.Write(2, 5, "Reviews due on the next 7 days:");
    const std::vector<int> due = DueByDay(cards_, file_.States(), clock_.Now(), kForecastDays);
    // An empty list has no largest element to read. A `most` of 0 also guards the division below.
    const int most = due.empty() ? 0 : *std::max_element(due.begin(), due.end());
    const int64_t today = DayOf(clock_.Now());
    for (int i = 0; i < kForecastDays; ++i) {
      // A list shorter than the forecast counts as nothing due on the days it lacks.
      const int count = i < static_cast<int>(due.size()) ? due[static_cast<size_t>(i)] : 0;
      // Scaled to the busiest day and rounded up: with a most of 20, a count of 5 gives (5 * 36 +
      // 19) / 20 = 9 cells and 20 gives the full 36. A day with anything due thus has at least one
      // cell. The product is taken in 64 bits so that a large count cannot overflow it.
      int cells = most > 0 ? static_cast<int>((static_cast<int64_t>(count) * kLongestBar + most - 1) / most) : 0;
      cells = std::clamp(cells, count > 0 ? 1 : 0, kLongestBar);
      const int row = 6 + i;
      w.Write(2, row, DayLabel(today + 1 + i));
      w.Write(13, row, std::string(static_cast<size_t>(cells), static_cast<char>(glyph::kFullBlock)),
              w.Attr(&tk::ColorSet::frame));
      // The bar ends at column 12 + cells, so one blank column separates it from its count.
      w.Write(14 + cells, row, std::to_string(count));
    }
    w.Write(2, 14, "Press a key to end.");
    for (;;) {
      const tk::Input in = ctx_.ui.ReadInput();
      if (in.kind == tk::InputKind::Key || in.kind == tk::InputKind::Mouse) break;
    }
  }

  AppContext& ctx_;
  const Dataset& d_;
  const Clock& clock_;
  const std::vector<Card>& cards_;
  StudyFile& file_;
  Session& session_;
  TimelineOrder timeline_;
  std::string title_;
};

// Shows the reason, shortened to fit, and returns it in full, so that RunStudySession can report
// and leave in one statement.
std::string Refuse(AppContext& ctx, const std::string& why, const std::string& path = {}) {
  ShowMessage(ctx, AboutFile(why, path), static_cast<int16_t>(3 * ctx.shell.messageSeconds));
  return why;
}

}  // namespace

std::string YearWords(int year, int kind) {
  // Widened before the sign is changed, because the lowest int has no positive counterpart. Years
  // from 0 up are written bare.
  std::string text = year < 0 ? std::to_string(-static_cast<int64_t>(year)) + " BC" : std::to_string(year);
  if (kind == kApproximate) text = "about " + text;
  if (kind == kReign) text += " (reign)";
  return text;
}

// Only names the place and opens nothing. A filled `error` means the result is not to be used,
// even where datasetPath is already set.
StudyFilePlace PlaceOfStudyFile(const std::string& datasetFile, const StudySettings& settings) {
  StudyFilePlace place;
  if (datasetFile.empty()) {
    place.error = "The dataset has no file name yet: save it first";
    return place;
  }
  place.datasetPath = AbsoluteDatasetPath(datasetFile);
  if (place.datasetPath.empty()) {
    place.error = "Cannot tell the folder of " + datasetFile;
    return place;
  }
  // A file named in the settings is taken as written, and the environment is not asked.
  place.given = !settings.studyFile.empty();
  place.studyFile = place.given ? settings.studyFile
                                : DefaultStudyFilePath(place.datasetPath, EnvironmentValue("XDG_STATE_HOME"),
                                                       EnvironmentValue("HOME"));
  if (place.studyFile.empty())
    place.error = "No place for the study history (HOME is not set): name one with --study-file";
  return place;
}

std::string RunStudySession(AppContext& ctx, const Clock& clock) {
  if (!ctx.dataset.loaded) return Refuse(ctx, "No dataset to study: open one first");
  // The cards first: a dataset without records makes no history.
  const std::vector<Card> cards = MakeCards(ctx.dataset);
  if (cards.empty()) return Refuse(ctx, "No cards: the dataset has no records to study");
  // Worked out ahead of the opening so that a dataset without a place is refused early, and so
  // that a failed opening can name the file.
  const StudyFilePlace place = PlaceOfStudyFile(ctx.dataset.fileName, ctx.shell.study);
  if (!place.error.empty()) return Refuse(ctx, place.error);
  StudyFileOpening opening = OpenStudyHistory(ctx.dataset.fileName, ctx.shell.study.studyFile,
                                              EnvironmentValue("XDG_STATE_HOME"), EnvironmentValue("HOME"));
  if (!opening.file) {
    return Refuse(ctx, opening.error.empty() ? "Cannot open " + place.studyFile : opening.error, place.studyFile);
  }
  // Warnings do not stop the session; they are shown one after another before the first card.
  for (const std::string& warning : opening.warnings)
    ShowMessage(ctx, AboutFile(warning, opening.file->Path()), static_cast<int16_t>(2 * ctx.shell.messageSeconds));
  // A retention out of range is replaced by the default before the scheduler is built.
  const double retention = RetentionInRange(ctx.shell.study.retention) ? ctx.shell.study.retention : kDefaultRetention;
  const Fsrs fsrs(retention);
  // The cards, the scheduler, the opened file and the session are all locals of this function,
  // declared before the screen that uses them, so they live until Run has returned.
  Session session(cards, opening.file->States(), fsrs, clock.Now(), ctx.shell.study.newCards);
  StudyScreen screen(ctx, clock, cards, *opening.file, session, "Study: " + BaseName(ctx.dataset.fileName));
  screen.Run();
  return {};
}

}  // namespace zr::study
