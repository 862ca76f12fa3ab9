#pragma once

#include "layerInterface.h"

#include <QByteArray>
#include <QList>

#include <functional>

// Stand-in for the layer above or below the one under test: records what it
// is handed and can answer like a real neighbour.
struct LayerProbe {
    QList<QByteArray> sent;      // through encode
    QList<QByteArray> decoded;   // through decode
    LayerHandle connected = nullptr;
    bool acceptSend = true;
    int connectResult = 0;
    bool acceptRemove = true;
    std::function<void(const QByteArray&)> onDecode;  // runs inside the decode call

    LayerProbe() = default;
    LayerProbe(const LayerProbe&) = delete;
    LayerProbe& operator=(const LayerProbe&) = delete;

    LayerHandle handle() { return &record.iface; }

private:
    // Standard layout, so the handle (the record's first member) leads back to the probe.
    struct Record {
        LayerInterface iface;
        LayerProbe* probe;
    };
    Record record{{sendRecorded, decodeRecorded, connectRecorded, removeRecorded}, this};

    static LayerProbe* from(LayerHandle self) { return reinterpret_cast<Record*>(self)->probe; }
    static QByteArray bytes(const uint8_t* data, uint32_t length)
    {
        return QByteArray(reinterpret_cast<const char*>(data), static_cast<int>(length));
    }
    static bool sendRecorded(LayerHandle self, const uint8_t* data, uint32_t length)
    {
        from(self)->sent.append(bytes(data, length));
        return from(self)->acceptSend;
    }
    static bool decodeRecorded(LayerHandle self, const uint8_t* data, uint32_t length)
    {
        const QByteArray payload = bytes(data, length);
        from(self)->decoded.append(payload);
        if (from(self)->onDecode)
            from(self)->onDecode(payload);
        return true;
    }
    static int connectRecorded(LayerHandle self, LayerHandle upper)
    {
        from(self)->connected = upper;
        return from(self)->connectResult;
    }
    static bool removeRecorded(LayerHandle self) { return from(self)->acceptRemove; }
};
