"""Checks the scene schema itself and validates every bundled scene against it.

Usage: check-scene-schema.py SCHEMA SCENE...
"""
import json
import sys

import jsonschema


def main(schema_path, scene_paths):
    with open(schema_path, encoding="utf-8") as f:
        schema = json.load(f)
    jsonschema.Draft202012Validator.check_schema(schema)
    validator = jsonschema.Draft202012Validator(schema)
    failed = False
    for path in scene_paths:
        with open(path, encoding="utf-8") as f:
            scene = json.load(f)
        for error in validator.iter_errors(scene):
            failed = True
            where = "/".join(str(p) for p in error.absolute_path)
            print(f"{path}: at /{where}: {error.message[:300]}")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1], sys.argv[2:]))
