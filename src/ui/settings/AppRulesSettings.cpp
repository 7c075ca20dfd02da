/*
 * Keeps the window's working copy of the per-program rules and writes it back as the user edits.
 * Stored text is parsed into rows_ and two facts about what could not be read, from which note()
 * and noteWarns() are worked out. Each setter checks its input and goes through edit(), which
 * changes one row and calls store(). Rows are addressed by position, so an index holds only until
 * a rule is removed or the rules are reloaded. The window's rows may be more than the stored ones,
 * because a rule that names no program stays in memory.
 */
#include "ui/settings/AppRulesSettings.h"

#include "core/Settings.h"

#include <QRegularExpression>
#include <algorithm>

namespace {

const QString rulesKey = QString::fromLatin1(AppRules::settingsKey);

// The order of insertLabels.
constexpr AppRule::Insert inserts[] = {AppRule::Insert::controlV, AppRule::Insert::controlShiftV,
                                       AppRule::Insert::shiftInsert, AppRule::Insert::type};

// 0 for no value, 1 for true, 2 for false: the order of formattingLabels(), and the reverse of
// what setFormatting() does.
int formattingIndex(std::optional<bool> formatting) { return formatting ? (*formatting ? 1 : 2) : 0; }

}  // namespace

AppRulesSettings::AppRulesSettings(bool rulesApply, QObject* parent) : QObject(parent), rulesApply_(rulesApply) {
    reload();
}

// A row still without a program was left out by store(), so reloading drops it from the window.
void AppRulesSettings::reload() { setParsed(AppRules::parse(Settings::stringValue(rulesKey))); }

// Shared by reload() and restoreDefaults(). The rows and the note are compared separately, so
// reopening the window on unchanged settings emits nothing and the list isn't rebuilt.
void AppRulesSettings::setParsed(const AppRules::Parsed& parsed) {
    if (parsed.rules != rows_) {
        rows_ = parsed.rules;
        emit rulesChanged();
    }
    if (parsed.unreadable != unreadable_ || parsed.notAList != notAList_) {
        unreadable_ = parsed.unreadable;
        notAList_ = parsed.notAList;
        emit noteChanged();
    }
}

QVariantList AppRulesSettings::rules() const {
    QVariantList rules;
    // The insert index is the distance from the start of inserts: shiftInsert is third, so it
    // gives 2, the position of its label.
    for (const AppRule& rule : rows_)
        rules.append(QVariantMap{{QStringLiteral("apps"), rule.apps.join(QStringLiteral(", "))},
                                 {QStringLiteral("insert"), int(std::find(std::begin(inserts), std::end(inserts),
                                                                          rule.insert) - std::begin(inserts))},
                                 {QStringLiteral("trailingSpace"), rule.trailingSpace},
                                 {QStringLiteral("enter"), rule.enter},
                                 {QStringLiteral("formatting"), formattingIndex(rule.formatting)}});
    return rules;
}

QStringList AppRulesSettings::insertLabels() const {
    return {tr("Paste with Ctrl+V"), tr("Paste with Ctrl+Shift+V"), tr("Paste with Shift+Insert"), tr("Type the words")};
}

QStringList AppRulesSettings::formattingLabels() const {
    return {tr("Punctuation as in Words"), tr("Spoken punctuation on"), tr("Spoken punctuation off")};
}

QString AppRulesSettings::note() const {
    QStringList note;
    if (!rulesApply_)
        note << tr("This desktop does not say which program you are typing in, so these rules are not used here: "
                   "words are pasted with Ctrl+V everywhere.");
    // An unreadable whole takes precedence over a count of unreadable rules, so one of these
    // sentences shows at most. It can still follow the desktop's sentence, joined by a space.
    if (notAList_)
        note << tr("The stored rules could not be read; these are the rules Susso comes with. They stay stored as "
                   "they are until you change a rule here.");
    else if (unreadable_ == 1)
        note << tr("One stored rule could not be read and is left out. It stays stored until you change a rule here.");
    else if (unreadable_ > 1)
        note << tr("%1 stored rules could not be read and are left out. They stay stored until you change a rule "
                   "here.").arg(unreadable_);
    return note.join(u' ');
}

void AppRulesSettings::showLastProgram(const QString& name) {
    if (name == lastProgram_) return;
    lastProgram_ = name;
    emit lastProgramChanged();
}

bool AppRulesSettings::noteWarns() const { return !rulesApply_ || notAList_ || unreadable_ > 0; }

// Not stored yet, since store() would leave out a rule without programs. It goes at the end, so
// the positions of the other rows stay valid.
void AppRulesSettings::addRule() {
    rows_.append(AppRule{});
    emit rulesChanged();
}

// Later rows move up by one: with three rows, removing row 1 turns row 2 into row 1. Unlike an
// edit, this has to announce the change so that the view takes up the new positions.
void AppRulesSettings::removeRule(int row) {
    if (row < 0 || row >= rows_.size()) return;
    rows_.removeAt(row);
    store();
    emit rulesChanged();
}

// The change is made on a copy and compared with the row, so setting a value it already has writes
// nothing. That matters beyond saving a write: store() replaces the whole stored value, including
// rules that could not be read.
template <typename Change>
void AppRulesSettings::edit(int row, Change change) {
    if (row < 0 || row >= rows_.size()) return;
    AppRule rule = rows_[row];
    change(rule);
    if (rule == rows_[row]) return;
    rows_[row] = rule;
    store();
}

// Commas and white space both separate, so a name can't contain a space. "Kitty, foot kitty"
// becomes kitty and foot: lower case, first mention kept. Blank text empties the list, which takes
// the rule out of the stored ones while its row stays in the window.
void AppRulesSettings::setApps(int row, const QString& apps) {
    static const QRegularExpression separators(QStringLiteral("[,\\s]+"));
    QStringList names;
    for (const QString& name : apps.split(separators, Qt::SkipEmptyParts))
        if (!names.contains(name.toLower())) names << name.toLower();
    edit(row, [&names](AppRule& rule) { rule.apps = names; });
}

void AppRulesSettings::setInsert(int row, int index) {
    if (index < 0 || index >= int(std::size(inserts))) return;
    edit(row, [index](AppRule& rule) { rule.insert = inserts[index]; });
}

void AppRulesSettings::setTrailingSpace(int row, bool on) {
    edit(row, [on](AppRule& rule) { rule.trailingSpace = on; });
}

void AppRulesSettings::setEnter(int row, bool on) {
    edit(row, [on](AppRule& rule) { rule.enter = on; });
}

// Index 0 clears the value, 1 stores true and 2 stores false; other numbers are ignored.
void AppRulesSettings::setFormatting(int row, int index) {
    if (index < 0 || index > 2) return;
    edit(row, [index](AppRule& rule) { rule.formatting = index == 0 ? std::nullopt : std::optional(index == 1); });
}

// The stored value is removed rather than overwritten with the defaults; the rows come from
// parsing empty text, and setParsed() announces what differs.
void AppRulesSettings::restoreDefaults() {
    Settings::remove(rulesKey);
    setParsed(AppRules::parse({}));
}

void AppRulesSettings::store() {
    // Rules still without a program wait in the window; the stored rules are the rest.
    QList<AppRule> kept;
    for (const AppRule& rule : std::as_const(rows_))
        if (!rule.apps.isEmpty()) kept.append(rule);
    Settings::setValue(rulesKey, AppRules::serialise(kept));
    // The write above replaced what could not be read, so the note's claim that it stays stored no
    // longer holds and has to go.
    if (unreadable_ > 0 || notAList_) {
        unreadable_ = 0;
        notAList_ = false;
        emit noteChanged();
    }
}
