/*
 * Maps each known IC status code to a message shown to the user. The rows are copied into a QMap
 * on the first call to icStatusMap and kept in a function-local static. QMap orders entries by
 * key, so listing code 8 before 5 does not change any lookup. A repeated code would keep the last
 * text inserted.
 */
#include "IcStatus.h"

namespace Device {
namespace {

QMap<IcError, QString> buildIcStatusMap()
{
    struct Row {
        std::int32_t code;
        const char* text;
    };
    const Row rows[] = {
        {0, "IC Controller error"},
        {1, "Short circuit detected between VOUT and VIN"},
        {2, "VDD is too low"},
        {3, "Vin is too low"},
        {4, "Problem with current detection"},
        {8, "Maximum power, distortion likely"},
        {5, "Maximum temperature exceeded"},
        {6, "Maximum voltage exceeded"},
        {7, "Vin voltage exceeded"},
    };

    QMap<IcError, QString> map;
    for (const Row& row : rows)
        map.insert(static_cast<IcError>(row.code), QString::fromUtf8(row.text));
    return map;
}

} // namespace

const QMap<IcError, QString>& icStatusMap()
{
    static const QMap<IcError, QString> map = buildIcStatusMap();
    return map;
}

} // namespace Device
