#pragma once

#include <QObject>
#include <functional>
#include <memory>

class HistoryStore;
class HistoryViewModel;
class WindowHost;

// Owns the "Susso History" window: resizable, built on the first show() and only hidden when
// closed, so the search and the selection are still there at the next open.
class HistoryWindowController : public QObject {
    Q_OBJECT
public:
    HistoryWindowController(HistoryStore& store, std::function<void(const QString&)> copy, QObject* parent = nullptr);
    ~HistoryWindowController() override;

    void show();
    HistoryViewModel& model() { return *model_; }
    WindowHost& host() { return *host_; }

private:
    std::unique_ptr<HistoryViewModel> model_;
    std::unique_ptr<WindowHost> host_;
};
