// The order of parameter identifiers used as map keys.
#include "data/params/CVxParameterTable.h"

#include <gtest/gtest.h>

#include <map>

TEST(ParamId, CommonIdOrdersByGroupThenSubThenIndex)
{
    tagVxCommonParamId a, b, c;
    ComId(&a, 1, 5, 0);
    ComId(&b, 1, 0, 1);
    ComId(&c, 2, 0, 0);
    EXPECT_TRUE(a < b);  // sub before index
    EXPECT_TRUE(b < c);  // group first
    EXPECT_FALSE(b < a);
}

TEST(ParamId, DeviceIdComparesSigned)
{
    std::map<tagVxDeviceParamId, int> m;
    m[DevId(-1, 5)] = 1;
    m[DevId(0, -3)] = 2;
    EXPECT_EQ(m.begin()->second, 1);
    EXPECT_EQ(GlobalId(3, 4).index, 4u);
}
