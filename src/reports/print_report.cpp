#include "reports/print_report.h"

namespace zr {

void PrintReport(AppContext&, int16_t) {}

}  // namespace zr
