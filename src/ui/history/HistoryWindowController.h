#pragma once

#include <QObject>
#include <memory>

class HistoryStore;
class HistoryViewModel;
class WindowHost;

// Owns the "Susso History" window: resizable, built on the first show() and only hidden when
// closed, so the search and the selection are still there at the next open.
class HistoryWindowController : public QObject {
    Q_OBJECT
public:
    explicit HistoryWindowController(HistoryStore& store, QObject* parent = nullptr);
    ~HistoryWindowController() override;

    void show();
    HistoryViewModel& model() { return *model_; }
    WindowHost& host() { return *host_; }

private:
    std::unique_ptr<HistoryViewModel> model_;
    std::unique_ptr<WindowHost> host_;
};
