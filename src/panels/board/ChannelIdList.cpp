/*
 * Packs the slot index of each enabled device, one byte each, in list order.
 */
#include "board/ChannelIdList.h"

QByteArray channelIdList(const QVector<Device::Meta>& devices)
{
    QByteArray ids;
    for (const Device::Meta& device : devices)
        if (device.enabled)
            ids.append(char(device.slotIndex));
    return ids;
}
