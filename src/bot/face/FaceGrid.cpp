/*
 * Reads the grid setting as text, checks it against a short list of column counts and falls back
 * to the default for everything else, so callers never receive an unlisted count.
 */
#include "bot/face/FaceGrid.h"

#include "core/Log.h"
#include "core/Settings.h"

#include <QStringList>
#include <array>

namespace PixelFace {

namespace {
constexpr std::array validatedGrids{38, 44};
}

bool isValidatedGrid(int cols) {
    return std::find(validatedGrids.begin(), validatedGrids.end(), cols) != validatedGrids.end();
}

int gridCols() {
    const QVariant stored = Settings::value(QStringLiteral("faceGridCols"));
    if (!stored.isValid()) return defaultGridCols;
    bool ok = false;
    const qlonglong value = stored.toString().trimmed().toLongLong(&ok);
    if (!ok) return defaultGridCols;
    // The second test catches values too wide for int: 4294967340 narrows to 44 and would
    // otherwise pass.
    if (isValidatedGrid(int(value)) && value == int(value)) return int(value);
    QStringList grids;
    for (int g : validatedGrids) grids << QString::number(g);
    qCCritical(botLog, "faceGridCols=%lld refused — not a validated grid (%s); using %d", value,
               qPrintable(grids.join(QStringLiteral(", "))), defaultGridCols);
    return defaultGridCols;
}

}  // namespace PixelFace
