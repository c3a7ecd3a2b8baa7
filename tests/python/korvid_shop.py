"""A small registry for the database tests: a concept Party with a child
Customer, a structure Order (label, count, a picture blob id), the structure
attachment orders on Customer and the string attachment name on Party."""
import korvid

T = korvid.Type
SHOP = korvid.NameSpace(korvid.ValueUUId("6b6f7276-6964-0000-0000-000000000001"), "Shop")
NO_BLOB = korvid.ValueBlobId.INVALID


class Shop:
    def __init__(self):
        self.definitions = d = korvid.Definitions()
        self.party = d.create_concept(SHOP, "Party")
        self.customer = d.create_concept(SHOP, "Customer", parent=self.party)
        order = korvid.TypeStructureDescriptor("Order")
        order.add_field("label", T.STRING)
        order.add_field("count", T.INT64)
        order.add_field("picture", T.BLOB_ID)
        self.order = d.create_structure(SHOP, order)
        self.orders = d.create_attachment(SHOP, "orders", self.customer, self.order)
        self.name = d.create_attachment(SHOP, "name", self.party, T.STRING)
        self.const = d.const()


def order(label, count, picture=NO_BLOB):
    return {"label": label, "count": count, "picture": picture}


def blob(data):
    return korvid.ValueBlob(data)


def uchar():
    return korvid.BlobLayout("uchar", 1)
