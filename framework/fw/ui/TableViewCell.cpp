/*
 * Cells come from makeAutoreleased and start out showing no index.
 */
#include "fw/ui/TableViewCell.h"

namespace fw {

TableViewCell::TableViewCell() = default;

TableViewCell* TableViewCell::create() {
    return makeAutoreleased<TableViewCell>();
}

} // namespace fw
