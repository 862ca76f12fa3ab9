#pragma once

#include <QCoreApplication>
#include <QEvent>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QThreadPool>

#include <map>
#include <mutex>
#include <set>

// Qt's object hooks, the table that debugging tools fill in to follow every QObject's birth and
// death: slot 3 is called at the start of each construction, slot 4 at each destruction.
extern "C" Q_DECL_IMPORT quintptr qtHookData[];

// Follows the QObjects (widgets, handlers, controllers, factories alike) born and not yet dead
// while it lives. Two censuses taken at quiet moments show what a run left behind, by class.
class LiveObjects
{
public:
    // Live objects per class name.
    using Census = std::map<QString, int>;

    LiveObjects()
        : previousAdd(qtHookData[addHook])
        , previousRemove(qtHookData[removeHook])
    {
        qtHookData[addHook] = reinterpret_cast<quintptr>(&added);
        qtHookData[removeHook] = reinterpret_cast<quintptr>(&removed);
    }
    ~LiveObjects()
    {
        qtHookData[addHook] = previousAdd;
        qtHookData[removeHook] = previousRemove;
        const std::lock_guard<std::mutex> lock(mutex());
        alive().clear();
    }
    LiveObjects(const LiveObjects&) = delete;
    LiveObjects& operator=(const LiveObjects&) = delete;

    // After the deletions that were only scheduled have run.
    int count() const
    {
        flushDeletions();
        const std::lock_guard<std::mutex> lock(mutex());
        return int(alive().size());
    }
    // Leaves out what Qt itself makes once per process, whenever something first needs it: not
    // ours, and never made again.
    Census census() const
    {
        flushDeletions();
        // Made here, if it does not exist yet, so that it is not made under the lock.
        const QObject* globalPool = QThreadPool::globalInstance();
        const std::lock_guard<std::mutex> lock(mutex());
        Census classes;
        for (QObject* object : alive())
            if (object != globalPool && !isQtCache(object))
                ++classes[QString::fromLatin1(object->metaObject()->className())];
        return classes;
    }

    // "QTimer +2" for every class whose count changed from `earlier` to `later`.
    static QStringList difference(const Census& earlier, const Census& later)
    {
        Census change = later;
        for (const auto& [className, count] : earlier)
            change[className] -= count;
        QStringList lines;
        for (const auto& [className, count] : change)
            if (count != 0)
                lines << QString("%1 %2%3").arg(className, count > 0 ? "+" : "").arg(count);
        return lines;
    }

private:
    static constexpr int addHook = 3;
    static constexpr int removeHook = 4;

    static bool isQtCache(const QObject* object)
    {
        // Qt's gesture manager deletes the gestures of destroyed widgets only at its next event.
        if (object->inherits("QGesture") || object->inherits("QFactoryLoader"))
            return true;
        // A plugin Qt loads (the image formats, when a style first paints a picture) stays loaded:
        // its class derives from one of Qt's plugin interfaces, QImageIOPlugin and the like.
        for (const QMetaObject* meta = object->metaObject(); meta; meta = meta->superClass()) {
            const QLatin1String name(meta->className());
            if (meta->superClass() == &QObject::staticMetaObject && name.startsWith(QLatin1String("Q"))
                && name.endsWith(QLatin1String("Plugin")))
                return true;
        }
        return false;
    }
    static void flushDeletions() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }
    static std::mutex& mutex()
    {
        static std::mutex lock;
        return lock;
    }
    static std::set<QObject*>& alive()
    {
        static std::set<QObject*> objects;
        return objects;
    }
    static void added(QObject* object)
    {
        const std::lock_guard<std::mutex> lock(mutex());
        alive().insert(object);
    }
    static void removed(QObject* object)
    {
        const std::lock_guard<std::mutex> lock(mutex());
        alive().erase(object);
    }

    quintptr previousAdd;
    quintptr previousRemove;
};
