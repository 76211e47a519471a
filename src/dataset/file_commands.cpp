/*
 * Three commands with empty bodies; calling them changes nothing.
 */
#include "dataset/file_commands.h"

namespace zr {

void OpenDataset(AppContext&) {}
void NewDataset(AppContext&) {}
void StoreDataset(AppContext&, int16_t) {}

}  // namespace zr
