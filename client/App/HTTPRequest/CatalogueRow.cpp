#include "client/App/HTTPRequest/CatalogueRow.h"

std::size_t CatalogueRow::argumentCount() const {
    switch (kind) {
    case Kind::None:
        return 0;
    case Kind::Plain:
        return fixedValue ? 0 : 1;
    case Kind::ParamText:
        return keys.size();
    }
    return 0;
}
