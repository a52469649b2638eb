/*
 * Encodes a text as Code 39 with zint and turns the resulting vector rectangles into bars counted
 * in whole modules. Two passes over the rectangle list do it: one finds the outer edges and the
 * narrowest bar, the next divides by that width.
 */
#include "printing/Code39.h"

#include <zint.h>

#include <QByteArray>
#include <algorithm>
#include <cmath>
#include <memory>

namespace Code39 {

QList<Bar> bars(const QString& data, int* totalModules, QString* error)
{
    if (totalModules)
        *totalModules = 0;
    if (data.isEmpty()) {
        if (error)
            *error = QStringLiteral("empty barcode text");
        return {};
    }
    // ZBarcode_Delete as the deleter frees the symbol, with the rectangles it owns, on each return
    // below.
    std::unique_ptr<zint_symbol, void (*)(zint_symbol*)> symbol(ZBarcode_Create(), ZBarcode_Delete);
    if (!symbol) {
        if (error)
            *error = QStringLiteral("no barcode symbol");
        return {};
    }
    symbol->symbology = BARCODE_CODE39;
    symbol->option_2 = 0; // no check character
    symbol->show_hrt = 0;
    const QByteArray bytes = data.toLatin1();
    const int rc = ZBarcode_Encode_and_Buffer_Vector(
        symbol.get(), reinterpret_cast<const unsigned char*>(bytes.constData()), int(bytes.size()), 0);
    // Codes below ZINT_ERROR are warnings, so bars made with a warning are still used.
    if (rc >= ZINT_ERROR || !symbol->vector || !symbol->vector->rectangles) {
        if (error)
            *error = QString::fromLatin1(symbol->errtxt);
        return {};
    }
    // The narrow bar is the module; every symbol holds one, and bars never touch.
    float left = 0, right = 0, module = 0;
    bool first = true;
    for (const zint_vector_rect* r = symbol->vector->rectangles; r; r = r->next) {
        if (first || r->x < left)
            left = r->x;
        if (first || r->x + r->width > right)
            right = r->x + r->width;
        if (first || r->width < module)
            module = r->width;
        first = false;
    }
    if (module <= 0) {
        if (error)
            *error = QStringLiteral("no bars");
        return {};
    }
    QList<Bar> out;
    // With left 10 and module 2, a rectangle at x 16 of width 4 becomes left 3, width 2.
    for (const zint_vector_rect* r = symbol->vector->rectangles; r; r = r->next)
        out.append({int(std::lround((r->x - left) / module)), int(std::lround(r->width / module))});
    // Callers get the bars from left to right, whatever order zint lists them in.
    std::sort(out.begin(), out.end(), [](const Bar& a, const Bar& b) { return a.left < b.left; });
    if (totalModules)
        *totalModules = int(std::lround((right - left) / module));
    return out;
}

}
