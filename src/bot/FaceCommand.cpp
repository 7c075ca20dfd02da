/*
 * Renders the bot's face to a PNG from the command line, as a single image or as a contact sheet
 * of the moods. runFaceCommand() turns the options into one FaceBakeInput, checking each value
 * before anything is drawn. The picture is then encoded in memory and written in one atomic step,
 * so a bad option or a failed encoding leaves an existing output file as it was. Errors go through
 * fail(), which supplies the exit code.
 */
#include "bot/FaceCommand.h"

#include "bot/face/FaceGrid.h"
#include "core/AtomicFile.h"

#include <QBuffer>
#include <QColor>
#include <QCommandLineParser>
#include <QPainter>
#include <QRegularExpression>
#include <QTextStream>

namespace {

// Fractions of a mood's period, not seconds. They stay below 1, where a repeating mood would be
// back at its start.
constexpr double sheetInstants[] = {0, 0.3, 0.6, 0.85};
constexpr int sheetBlocks = 2;

// Returns the exit code, so a caller can report and leave in one statement.
int fail(const QString& message) {
    QTextStream(stderr) << "susso face: " << message << '\n';
    return 2;
}

}  // namespace

// The face and the time in `base` are replaced for each tile, so the mood and time options do not
// affect a sheet. Gaze, blink, talk, grid and tint carry over.
QImage renderFaceSheet(const FaceBakeInput& base, int tile) {
    constexpr int instants = std::size(sheetInstants);
    // Rounds up, so an odd count still fits: 21 faces in 2 blocks take (21 + 1) / 2 = 11 rows.
    const int rowsPerBlock = (PixelFace::faceCount + sheetBlocks - 1) / sheetBlocks;
    QImage sheet(tile * instants * sheetBlocks, tile * rowsPerBlock, QImage::Format_ARGB32_Premultiplied);
    sheet.fill(QColor(40, 40, 40));
    QPainter p(&sheet);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    for (int f = 0; f < PixelFace::faceCount; ++f) {
        FaceBakeInput input = base;
        // This relies on the Face values running from 0 to faceCount - 1 without gaps.
        input.face = static_cast<PixelFace::Face>(f);
        const double period = PixelFace::recipe(input.face).period;
        for (int i = 0; i < instants; ++i) {
            // The period is in milliseconds and t in seconds: 0.6 of a 2500 ms period is 1.5 s. A
            // mood without a period is sampled over one second.
            input.t = sheetInstants[i] * (period > 0 ? period : 1000) / 1000;
            const QImage face = PixelFaceBaker::render(input);
            // With 11 rows a block, face 13 falls in block 1, row 2. Its instant 3 lands in column
            // 1 × 4 + 3 = 7, so with 160-pixel tiles x is 1120 and y is 320.
            const int x = ((f / rowsPerBlock) * instants + i) * tile;
            const int y = (f % rowsPerBlock) * tile;
            p.drawImage(QRect(x, y, tile, tile), face);
        }
    }
    return sheet;
}

int runFaceCommand(const QStringList& args) {
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Renders the bot's face to a PNG."));
    parser.addPositionalArgument(QStringLiteral("output"), QStringLiteral("The PNG file to write."));
    const QCommandLineOption mood(QStringLiteral("mood"), QStringLiteral("The mood to show (default mirage)."), QStringLiteral("name"), QStringLiteral("mirage"));
    const QCommandLineOption time(QStringLiteral("t"), QStringLiteral("Seconds since the mood began (default 0)."), QStringLiteral("seconds"), QStringLiteral("0"));
    const QCommandLineOption gaze(QStringLiteral("gaze"), QStringLiteral("Gaze as x,y, each -1 to 1."), QStringLiteral("x,y"), QStringLiteral("0,0"));
    const QCommandLineOption blink(QStringLiteral("blink"), QStringLiteral("Eyes closed."));
    const QCommandLineOption talk(QStringLiteral("talk"), QStringLiteral("Mouth open for talking."));
    const QCommandLineOption grid(QStringLiteral("grid"), QStringLiteral("Grid size, 38 or 44 (default 44)."), QStringLiteral("cols"), QStringLiteral("44"));
    const QCommandLineOption tint(QStringLiteral("tint"), QStringLiteral("Dot colour as #rrggbb."), QStringLiteral("colour"), QStringLiteral("#d2eeff"));
    const QCommandLineOption sheet(QStringLiteral("sheet"), QStringLiteral("Every mood at four instants, on one contact sheet."));
    parser.addOptions({mood, time, gaze, blink, talk, grid, tint, sheet});
    parser.addHelpOption();

    QStringList argv = args;
    // The parser takes the first entry for the program's name; without this it would swallow the
    // first real argument.
    argv.prepend(QStringLiteral("susso face"));
    // parse() reports errors back, where process() would end the program itself. That is why help
    // is handled by hand below.
    if (!parser.parse(argv)) return fail(parser.errorText());
    // Help is checked before the file name, so that --help works alone.
    if (parser.isSet(QStringLiteral("help"))) {
        // Qt names the program by the path it was started from; the command is "susso face".
        QString help = parser.helpText();
        help.replace(QRegularExpression(QStringLiteral("^Usage: \\S+")), QStringLiteral("Usage: susso face"));
        QTextStream(stdout) << help;
        return 0;
    }
    if (parser.positionalArguments().size() != 1) return fail(QStringLiteral("Name one PNG file to write."));
    const QString output = parser.positionalArguments().first();

    FaceBakeInput input;
    const std::optional<PixelFace::Face> face = PixelFace::faceNamed(parser.value(mood));
    if (!face) return fail(QStringLiteral("There is no mood \"%1\".").arg(parser.value(mood)));
    input.face = *face;
    bool ok = false;
    input.t = parser.value(time).toDouble(&ok);
    if (!ok) return fail(QStringLiteral("--t takes a number of seconds."));
    const QStringList g = parser.value(gaze).split(u',');
    // Both start false, so a value without exactly two parts fails the same test as one that is
    // not a number. Numbers out of range are clamped instead: "3,-0.2" becomes 1 and -0.2.
    bool okX = false, okY = false;
    if (g.size() == 2) {
        input.gazeX = std::clamp(g[0].toDouble(&okX), -1.0, 1.0);
        input.gazeY = std::clamp(g[1].toDouble(&okY), -1.0, 1.0);
    }
    if (!okX || !okY) return fail(QStringLiteral("--gaze takes x,y."));
    input.blink = parser.isSet(blink);
    input.talk = parser.isSet(talk);
    input.cols = parser.value(grid).toInt(&ok);
    // A number is not enough: the grid must also be one that the face drawing accepts.
    if (!ok || !PixelFace::isValidatedGrid(input.cols)) return fail(QStringLiteral("--grid takes 38 or 44."));
    const QColor colour = QColor::fromString(parser.value(tint));
    if (!colour.isValid()) return fail(QStringLiteral("--tint takes a colour such as #d2eeff."));
    // Both colours get the same value, so a chosen tint holds wherever the drawing uses either
    // one.
    input.tint = input.warm = {colour.redF(), colour.greenF(), colour.blueF(), 1};
    // The default tint is the bot's own face colour.
    if (!parser.isSet(tint)) input.tint = input.warm = {0.824, 0.933, 1.0, 1};

    // A sheet of 160-pixel tiles is 160 × 4 × 2 = 1280 pixels wide. The null check below serves
    // both kinds of picture.
    const QImage image = parser.isSet(sheet) ? renderFaceSheet(input, 160) : PixelFaceBaker::render(input);
    if (image.isNull()) return fail(QStringLiteral("The face could not be drawn."));
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    // The format is named because a buffer has no file extension to tell it from, so the output is
    // a PNG whatever the file is called.
    if (!image.save(&buffer, "PNG")) return fail(QStringLiteral("The image could not be encoded as PNG."));
    // The mode is octal: the owner may write the file and others may read it.
    if (const Result<void> written = writeFileAtomically(output, png, 0644); !written)
        return fail(written.error().message);
    return 0;
}
