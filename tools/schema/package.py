"""The documents of the update package."""

from xml.etree import ElementTree

import rights

MODULE = "Quenley"


def write_package(schema, folder):
    """Writes the index and the rights document. No older version was released, so there is no script to list."""
    index = ElementTree.Element("DatabaseUpdate")
    versions = ElementTree.SubElement(index, "DatabaseModuleVersions")
    ElementTree.SubElement(versions, "Version", Name=MODULE, MinVersion=schema.version, MaxVersion=schema.version)
    ElementTree.SubElement(index, "DatabaseSteps")
    ElementTree.SubElement(ElementTree.SubElement(index, "ACLs"), "acl", Module=MODULE, FileName="ACLs\\acl_0.xml")
    _write(index, folder / "database.xml")
    _write(_rights_document(schema), folder / "ACLs" / "acl_0.xml")


def _rights_document(schema):
    root = ElementTree.Element("ACLs")
    codes = ElementTree.SubElement(root, "acl")
    for permission in rights.permissions(schema):
        levels = {"ACL" + level.lower(): str(level in permission.levels) for level in "NRW"}
        ElementTree.SubElement(codes, "Item", Shif=permission.code, **levels, ForContractors="False",
                               AvailebleIn=str(permission.available_in))
    objects = ElementTree.SubElement(root, "ACLRel")
    for relation in rights.relations(schema):
        ElementTree.SubElement(objects, "Item", ACLShif=relation.code, RelName=relation.name, RelType=relation.type,
                               DefaultACL=relation.default, ACLRW=str(relation.writes))
    return root


def _write(root, path):
    path.parent.mkdir(parents=True, exist_ok=True)
    ElementTree.indent(root)
    ElementTree.ElementTree(root).write(path, encoding="UTF-8", xml_declaration=True)
