/*
 * Turns the JSON text kept in the settings into insertion rules for programs, and finds the one
 * for a window. forWindow takes the list from fromSettings, which has parse build it through
 * ruleFrom, and match picks the first rule that names the window's class. Program names are
 * trimmed and lower-cased when read, and the class when looked up, so the comparison itself can be
 * exact. serialise writes the same fields back for parse to read.
 */
#include "dictation/AppRules.h"

#include "core/Settings.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>

namespace AppRules {

namespace {

const QString appsField = QStringLiteral("apps");
const QString insertField = QStringLiteral("insert");
const QString spaceField = QStringLiteral("trailingSpace");
const QString enterField = QStringLiteral("enter");
const QString formattingField = QStringLiteral("formatting");

// Read in both directions, by insertName and insertNamed. The names are in users' stored settings,
// so changing one makes rules that use it unreadable.
constexpr std::pair<AppRule::Insert, const char*> insertNames[] = {
    {AppRule::Insert::controlV, "ctrl-v"},
    {AppRule::Insert::controlShiftV, "ctrl-shift-v"},
    {AppRule::Insert::shiftInsert, "shift-insert"},
    {AppRule::Insert::type, "type"},
};

QString normalised(const QString& app) { return app.trimmed().toLower(); }

// A rule as it is stored, or none when any part of it can't be read.
std::optional<AppRule> ruleFrom(const QJsonValue& value) {
    // Rejects the whole rule instead of dropping the bad part, so a rule is never applied half
    // understood. Absent optional fields keep AppRule's defaults, and unknown fields are ignored.
    if (!value.isObject()) return std::nullopt;
    const QJsonObject object = value.toObject();
    AppRule rule;
    const QJsonValue apps = object.value(appsField);
    // A single program may be written as a plain string instead of an array.
    if (apps.isString()) {
        rule.apps << apps.toString();
    } else if (apps.isArray()) {
        for (const QJsonValue& app : apps.toArray()) {
            if (!app.isString()) return std::nullopt;
            rule.apps << app.toString();
        }
    } else {
        return std::nullopt;
    }
    // Cleans the names and drops blanks and repeats, keeping the first position: "Kitty", " kitty
    // " and "" become just "kitty". A rule left with no name could match nothing and is refused.
    QStringList named;
    for (const QString& app : std::as_const(rule.apps))
        if (const QString name = normalised(app); !name.isEmpty() && !named.contains(name)) named << name;
    if (named.isEmpty()) return std::nullopt;
    rule.apps = named;

    if (object.contains(insertField)) {
        // A value that isn't a string reads as an empty one here, which is no known name, so the
        // rule is refused.
        const std::optional<AppRule::Insert> insert = insertNamed(object.value(insertField).toString());
        if (!insert) return std::nullopt;
        rule.insert = *insert;
    }
    // Both flags follow the same rule, so each field name is paired with the member it fills. Only
    // a real JSON Boolean is accepted, not "true" or 1.
    for (auto [field, flag] : {std::pair{spaceField, &rule.trailingSpace}, std::pair{enterField, &rule.enter}}) {
        if (!object.contains(field)) continue;
        if (!object.value(field).isBool()) return std::nullopt;
        *flag = object.value(field).toBool();
    }
    if (object.contains(formattingField)) {
        // Null is accepted and means the same as leaving the field out: the general setting
        // decides.
        const QJsonValue formatting = object.value(formattingField);
        if (formatting.isBool())
            rule.formatting = formatting.toBool();
        else if (!formatting.isNull())
            return std::nullopt;
    }
    return rule;
}

}  // namespace

QString insertName(AppRule::Insert insert) {
    for (const auto& [value, name] : insertNames)
        if (value == insert) return QString::fromLatin1(name);
    // Reached only by a value missing from the table; insertNamed does not accept the empty name
    // this gives.
    return {};
}

std::optional<AppRule::Insert> insertNamed(const QString& name) {
    for (const auto& [value, stored] : insertNames)
        if (name == QLatin1String(stored)) return value;
    return std::nullopt;
}

std::optional<platform::SyntheticInput::Chord> chordFor(AppRule::Insert insert) {
    using Chord = platform::SyntheticInput::Chord;
    // Typing has no chord, so callers must handle an empty answer. A new way in needs a case here
    // and a row in insertNames.
    switch (insert) {
    case AppRule::Insert::controlV: return Chord::control;
    case AppRule::Insert::controlShiftV: return Chord::controlShift;
    case AppRule::Insert::shiftInsert: return Chord::insertKey;
    case AppRule::Insert::type: return std::nullopt;
    }
    return std::nullopt;
}

Parsed parse(const QString& json) {
    // Blank text counts as nothing stored, but "[]" is a valid list and gives no rules at all, so
    // a user can do without the defaults.
    if (json.trimmed().isEmpty()) return {defaults(), 0, false};
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(json.toUtf8(), &error);
    if (error.error != QJsonParseError::NoError || !document.isArray()) return {defaults(), 0, true};
    Parsed parsed;
    for (const QJsonValue& value : document.array()) {
        // One bad entry does not cost the others: [{"apps": "kitty"}, 5] gives one rule, pasting
        // with Ctrl+V, and an unreadable count of 1.
        if (std::optional<AppRule> rule = ruleFrom(value))
            parsed.rules.append(std::move(*rule));
        else
            ++parsed.unreadable;
    }
    return parsed;
}

QString serialise(const QList<AppRule>& rules) {
    QJsonArray array;
    for (const AppRule& rule : rules) {
        QJsonObject object{{appsField, QJsonArray::fromStringList(rule.apps)},
                           {insertField, insertName(rule.insert)},
                           {spaceField, rule.trailingSpace},
                           {enterField, rule.enter}};
        // Left out when unset, so that reading it back gives an unset value again and not false.
        if (rule.formatting) object.insert(formattingField, *rule.formatting);
        array.append(object);
    }
    return QString::fromUtf8(QJsonDocument(array).toJson(QJsonDocument::Compact));
}

QList<AppRule> defaults() {
    AppRule shifted;
    shifted.insert = AppRule::Insert::controlShiftV;
    // Written in lower case because match compares these as they stand; they do not pass through
    // ruleFrom.
    shifted.apps = QStringList{
        QStringLiteral("gnome-terminal"), QStringLiteral("gnome-terminal-server"), QStringLiteral("kgx"),
        QStringLiteral("org.gnome.console"), QStringLiteral("org.gnome.ptyxis"), QStringLiteral("ptyxis"),
        QStringLiteral("konsole"), QStringLiteral("org.kde.konsole"), QStringLiteral("xfce4-terminal"),
        QStringLiteral("mate-terminal"), QStringLiteral("lxterminal"), QStringLiteral("qterminal"),
        QStringLiteral("terminator"), QStringLiteral("tilix"), QStringLiteral("com.gexperts.tilix"),
        QStringLiteral("kitty"), QStringLiteral("alacritty"), QStringLiteral("org.wezfurlong.wezterm"),
        QStringLiteral("wezterm"), QStringLiteral("foot"), QStringLiteral("footclient"), QStringLiteral("st"),
        QStringLiteral("st-256color"), QStringLiteral("sakura"), QStringLiteral("terminology"),
        QStringLiteral("guake"), QStringLiteral("tilda"), QStringLiteral("yakuake"), QStringLiteral("termite"),
        QStringLiteral("cool-retro-term"), QStringLiteral("deepin-terminal"), QStringLiteral("io.elementary.terminal"),
        QStringLiteral("contour"), QStringLiteral("ghostty"), QStringLiteral("com.mitchellh.ghostty"),
        QStringLiteral("blackbox"), QStringLiteral("com.raggesilver.blackbox")};
    // Their only paste is the middle button or Shift+Insert of the highlighted text.
    AppRule typed;
    typed.insert = AppRule::Insert::type;
    typed.apps = QStringList{QStringLiteral("xterm"), QStringLiteral("uxterm"), QStringLiteral("urxvt"),
                             QStringLiteral("rxvt"), QStringLiteral("rxvt-unicode"), QStringLiteral("aterm"),
                             QStringLiteral("eterm")};
    // No program is in both lists, so their order does not affect a match.
    return {shifted, typed};
}

std::optional<AppRule> match(const QList<AppRule>& rules, const QString& windowClass) {
    const QString name = normalised(windowClass);
    // An empty class means the window is unknown, and no rule applies.
    if (name.isEmpty()) return std::nullopt;
    // Order decides: when two rules name the same program, the earlier one wins whole and nothing
    // is merged from the later. The names in the rules must already be trimmed and in lower case.
    for (const AppRule& rule : rules)
        if (rule.apps.contains(name)) return rule;
    return std::nullopt;
}

QList<AppRule> fromSettings() {
    // Every insertion asks: the stored text is parsed again only when it has changed.
    thread_local QString lastStored;
    // Optional so that the first call on a thread parses even when nothing is stored: the stored
    // text then equals the empty lastStored, and comparing alone would skip it. Each thread has
    // its own copy, so no lock is needed.
    thread_local std::optional<QList<AppRule>> last;
    const QString stored = Settings::stringValue(QString::fromLatin1(settingsKey));
    if (!last || stored != lastStored) {
        // Only the rules are kept; code that wants the unreadable count or notAList has to call
        // parse itself.
        last = parse(stored).rules;
        lastStored = stored;
    }
    return *last;
}

std::optional<AppRule> forWindow(const QString& windowClass) { return match(fromSettings(), windowClass); }

}  // namespace AppRules
