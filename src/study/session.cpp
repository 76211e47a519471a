#include "study/session.h"

namespace zr::study {

Session::Session(const std::vector<Card>& cards, const std::unordered_map<std::string, CardState>&, const Fsrs& fsrs,
                 int64_t, int)
    : cards_(cards), fsrs_(fsrs) {}

std::optional<Review> Session::Answer(Verdict, Grade, int64_t) { return std::nullopt; }
int Session::DueLeft() const { return 0; }
int Session::NewLeft() const { return 0; }

}  // namespace zr::study
