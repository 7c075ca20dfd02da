#pragma once

#include "dictation/AppRules.h"

#include <QObject>
#include <QStringList>
#include <QVariantList>

// The state behind Settings ▸ Applications: the rules of each program (how the words go in, a
// space or Enter after them, formatting), read afresh when the window opens and written
// through as the user edits. Main thread.
class AppRulesSettings : public QObject {
    Q_OBJECT
    // The rules as maps: "apps" (the programs' names, comma-separated), "insert" (an index into
    // insertLabels), "trailingSpace", "enter", "formatting" (an index into formattingLabels).
    // A rule's edits don't announce a change.
    Q_PROPERTY(QVariantList rules READ rules NOTIFY rulesChanged)
    Q_PROPERTY(QStringList insertLabels READ insertLabels CONSTANT)
    Q_PROPERTY(QStringList formattingLabels READ formattingLabels CONSTANT)
    // Whether the desktop says which program is in front; where it does not, no rule applies.
    Q_PROPERTY(bool rulesApply READ rulesApply CONSTANT)
    Q_PROPERTY(QString note READ note NOTIFY noteChanged)
    // The note is a warning: stored rules could not be read, or none apply here.
    Q_PROPERTY(bool noteWarns READ noteWarns NOTIFY noteChanged)
    // The program the last words went to, by the name a rule takes; empty when not known.
    Q_PROPERTY(QString lastProgram READ lastProgram NOTIFY lastProgramChanged)

public:
    explicit AppRulesSettings(bool rulesApply, QObject* parent = nullptr);

    // Reads the stored rules; the window calls this each time it opens.
    Q_INVOKABLE void reload();

    QVariantList rules() const;
    QStringList insertLabels() const;
    QStringList formattingLabels() const;
    bool rulesApply() const { return rulesApply_; }
    QString note() const;
    bool noteWarns() const;
    QString lastProgram() const { return lastProgram_; }
    void showLastProgram(const QString& name);

    Q_INVOKABLE void addRule();
    Q_INVOKABLE void removeRule(int row);
    // `apps`: names separated by commas or spaces.
    Q_INVOKABLE void setApps(int row, const QString& apps);
    Q_INVOKABLE void setInsert(int row, int index);
    Q_INVOKABLE void setTrailingSpace(int row, bool on);
    Q_INVOKABLE void setEnter(int row, bool on);
    Q_INVOKABLE void setFormatting(int row, int index);
    // Back to the terminals' rules the program comes with.
    Q_INVOKABLE void restoreDefaults();

signals:
    void rulesChanged();
    void noteChanged();
    void lastProgramChanged();

private:
    // Applies `change` to the rule in `row` and stores the rules.
    template <typename Change>
    void edit(int row, Change change);
    void store();
    void setParsed(const AppRules::Parsed& parsed);

    const bool rulesApply_;
    QList<AppRule> rows_;
    int unreadable_ = 0;
    bool notAList_ = false;
    QString lastProgram_;
};
