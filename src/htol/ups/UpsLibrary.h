#pragma once

#include <QMetaType>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QTimer>

#include <cstdint>

// The UPS state as the client reports it.
enum EnumUpsState {
    UpsStateCommunicationLost,
    UpsStateOnline,
    UpsStateOnlineCharging,
    UpsStateOnBattery,
    UpsStateOnBatteryDischarging,
    UpsStateLowBattery,
    UpsStateUnknown,
};
Q_DECLARE_METATYPE(EnumUpsState)

extern const QString UpsLibraryInformationUnknown;
extern const QString UpsLibraryStateOnline;
extern const QString UpsLibraryStateOnlineCharging;
extern const QString UpsLibraryStateOnBattery;
extern const QString UpsLibraryStateOnBatteryDischarging;
extern const QString UpsLibraryStateLowBattery;
extern const QString UpsLibraryStateCommunicationLost;
extern const QString UpsLibraryStateUnknown;
extern const QString UpsLibraryBrandUnknown;
extern const QString UpsLibraryModelUnknown;

// A client of a UPS monitoring tool: it asks for the UPSs the tool knows, the maker, model,
// state and remaining battery time of one of them, and polls state and time on a timer. Every
// query runs the tool and blocks until it answers or times out.
class upsLibrary : public QObject
{
    Q_OBJECT

public:
    explicit upsLibrary(QObject* parent = nullptr);
    ~upsLibrary() override;

    bool isReady() const { return ready; }
    // Refused while not ready, and for an empty name or one that a tool would take for an option.
    bool setUpsId(const QString& name);
    // Poll period in seconds, 0 for off; false while not ready.
    bool startMonitoring(uint16_t seconds);
    int pollInterval() const { return pollTimer->isActive() ? pollTimer->interval() : 0; }

    // Runs `program` with `arguments` in `folder` and returns its output lines; nothing while not
    // ready or when the tool does not answer in time.
    QStringList upsCommand(const QString& folder, const QString& program, const QStringList& arguments);

    virtual bool localizeTools(const QString& folder) = 0;
    virtual QStringList getDefinedUps() = 0;
    virtual QString getBrand() = 0;
    virtual QString getModel() = 0;
    virtual EnumUpsState getStatus() = 0;
    // Seconds of battery left; -1 when it cannot be read.
    virtual int32_t getRemainingTime() = 0;

signals:
    void sigUpdateRemainingTime(int32_t seconds);
    void sigUpdateStatus(EnumUpsState state);

public slots:
    void update();

protected:
    bool ready = false;
    QString upsName;
    QTimer* pollTimer;
};
