#pragma once

// Helpers of the flat database tests: a small registry of a shop (two
// concepts in a line, a concept beside them, an order structure that refers
// to a blob, two attachments), its keys and documents, and counts of rows.

#include "Korvid_Attachment.h"
#include "Korvid_Database.h"
#include "Korvid_DatabaseSQLite.h"
#include "Korvid_Definitions.h"
#include "Korvid_SQLiteStatement.h"
#include "Korvid_TypeConcept.h"
#include "Korvid_TypeStructure.h"
#include "Korvid_ValueBlobId.h"
#include "Korvid_ValueInt64.h"
#include "Korvid_ValueKey.h"
#include "Korvid_ValueOptional.h"
#include "Korvid_ValueString.h"
#include "Korvid_ValueStructure.h"

#include "Korvid_TestKTLSource.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace KorvidTest {

struct Shop {
    std::shared_ptr<Korvid::Definitions> definitions;
    std::shared_ptr<Korvid::Attachment> orders; // attachment<Customer, Order>
    std::shared_ptr<Korvid::Attachment> notes;  // attachment<Supplier, string>
    std::shared_ptr<Korvid::TypeConcept> customer;
    std::shared_ptr<Korvid::TypeConcept> vip; // is a Customer
    std::shared_ptr<Korvid::TypeConcept> supplier;
    std::shared_ptr<Korvid::TypeStructure> order;
};

inline const std::string kShopKTL = "namespace Shop {6b6f7276-6964-0000-0000-000000000001} {\n"
                                    "    concept Customer;\n"
                                    "    concept Vip is a Customer;\n"
                                    "    concept Supplier;\n"
                                    "    struct Order { string label; int64 count; blob_id picture; };\n"
                                    "    attachment<Customer, Order> orders;\n"
                                    "    attachment<Supplier, string> notes;\n"
                                    "};\n";

inline Shop makeShop() {
    const auto outcome = Korvid::Test::parseKTL(kShopKTL);
    EXPECT_TRUE(outcome.ok);
    Shop shop;
    shop.definitions = Korvid::Definitions::make();
    shop.definitions->extend(outcome.definitions);
    for (const auto& attachment : shop.definitions->attachments())
        (attachment->typeName().name() == "orders" ? shop.orders : shop.notes) = attachment;
    for (const auto& conceptType : shop.definitions->concepts()) {
        const std::string& name = conceptType->typeName().name();
        (name == "Customer" ? shop.customer : name == "Vip" ? shop.vip : shop.supplier) = conceptType;
    }
    shop.order = shop.definitions->structures().at(0);
    return shop;
}

// Instance ids 1, 2, ... that sort as their numbers.
inline Korvid::UUId instance(uint8_t n) {
    Korvid::UUId::Bytes bytes{};
    bytes[15] = n;
    return Korvid::UUId(bytes);
}

inline std::shared_ptr<Korvid::Value> orderOf(const Shop& shop, const std::string& label, int64_t count,
                                              const Korvid::BlobId& picture = Korvid::BlobId()) {
    auto order = Korvid::ValueStructure::make(shop.order);
    order->set("label", Korvid::ValueString::make(std::string(label)));
    order->set("count", Korvid::ValueInt64::make(count));
    order->set("picture", Korvid::ValueBlobId::make(picture));
    return order;
}

// The document held by an optional, or its representation "nil".
inline std::string documentText(const std::shared_ptr<Korvid::ValueOptional>& document) {
    return document->isNil() ? "nil" : document->held()->representation();
}

// A file database holding the shop's definitions.
inline std::shared_ptr<Korvid::Database> shopDatabase(const std::filesystem::path& path, const Shop& shop) {
    auto database = Korvid::Database::create(path, "");
    database->extendDefinitions(shop.definitions);
    return database;
}

inline std::shared_ptr<Korvid::SQLite> connectionOf(const std::shared_ptr<Korvid::Database>& database) {
    return std::dynamic_pointer_cast<Korvid::DatabaseSQLite>(database->databasing())->sqlite();
}

// Column 0 of the first row of a query on the database's connection.
inline int64_t count(const std::shared_ptr<Korvid::Database>& database, const std::string& sql) {
    Korvid::SQLiteStatement statement(connectionOf(database)->handle());
    statement.prepare(sql);
    EXPECT_TRUE(statement.step()) << sql;
    return statement.columnInt64(0);
}

inline std::string integrity(const std::shared_ptr<Korvid::SQLite>& connection) {
    Korvid::SQLiteStatement statement(connection->handle());
    statement.prepare("PRAGMA integrity_check");
    return statement.step() ? statement.columnText(0) : "";
}

} // namespace KorvidTest
