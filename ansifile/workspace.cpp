/*
 * Creates the shared document on the first call, whatever the order of static initialisation.
 */
#include "ansifile/workspace.h"

namespace tap {

Document& workspace()
{
    static Document d = [] {
        Document w;
        w.rows = page_rows;
        w.text.assign(ws_bytes, '\0');
        w.attrs.assign(ws_bytes, '\0');
        return w;
    }();
    return d;
}

std::string infname;

}  // namespace tap
