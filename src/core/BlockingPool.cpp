/*
 * Builds a four-thread pool on first use and never deletes it.
 */
#include "core/BlockingPool.h"

QThreadPool& blockingPool() {
    static QThreadPool* pool = [] {
        auto* p = new QThreadPool();
        p->setMaxThreadCount(4);
        p->setExpiryTimeout(30'000);
        return p;
    }();
    return *pool;
}
