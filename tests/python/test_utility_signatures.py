"""The classes of attachments, blobs, flat and commit databases and the utilities:
every method in method-table order with its signature line, the
constructors' signature lines, and which classes Python may instantiate or
subclass."""
import pytest

import korvid

GETTING_READ = ["definitions($self)", "keys($self, attachment)", "has($self, attachment, key)",
                "get($self, attachment, key)"]
GETTING_LOOKUP = ["enumerate($self, attachment, *, encoded=True)", "attachment($self, attachment_runtime_id)"]
DIGEST = ["update($self, blob)", "reset($self)", "name($self)", "digest_size($self)", "block_size($self)",
          "digest($self)", "hexdigest($self)"]
NODE_TESTS = ["is_container", "is_readonly", "is_editable", "is_expandable", "is_primitive", "is_enumeration",
              "is_key", "is_collection", "is_boolean", "is_uint8", "is_uint16", "is_uint32", "is_uint64", "is_int8",
              "is_int16", "is_int32", "is_int64", "is_float", "is_double", "is_blob_id", "is_uuid", "is_string",
              "is_integer", "is_real", "is_numeric"]
FUZZER_SIZES = [line for kind in ["vector", "set", "map", "xarray", "string", "blob"]
                for line in (f"{kind}_size($self)", f"set_{kind}_size($self, value)")]
BLOB_READS = ["blob_statistics($self)", "blob_ids($self)", "blob_info($self, blob_id)",
              "blob_infos($self, blob_ids)", "blob($self, blob_id)"]
REMOTE_FLAT = ["databases($module, host, service='54322')", "databases_local($module, socket_path)",
               "connect($module, database, host, service='54322')",
               "connect_local($module, database, socket_path)"]
REMOTE_COMMIT = ["connect($module, host, service='54321')", "connect_local($module, socket_path)"]
REMOTE_POOL = ["uuid($self)", "name($self)", "documentation($self)", "functions($self)", "query($self, func_name)",
               "check($self, func_name)"]
REMOTE_CALLABLE = ["service($self)", "pool($self)", "function($self)"]
SHARED_NAMES = ["exists($module, name)", "unlink($module, name)"]
DATABASE_FACTORIES = ["is_compatible($module, file_path)", "create_in_memory($module)",
                      "create($module, file_path, *, documentation=None)",
                      "open($module, file_path, readonly=False)"]
LIFECYCLE = ["close($self)", "is_closed($self)"]
TRANSACTIONS = ["begin_transaction($self, mode='Deferred')", "commit($self)", "rollback($self)",
                "in_transaction($self)"]
METADATA = ["path($self)", "codec_name($self)", "uuid($self)", "documentation($self)"]
RANGE = ["read_blob($self, blob_id, size, offset)", "del_blob($self, blob_id)"]
DOCUMENTS = ["keys($self, attachment)", "has($self, attachment, key)", "get($self, attachment, key)",
             "set($self, attachment, key, value)", "delete($self, attachment, key)"]
COMMIT_GRAPH = ["commit_ids($self)", "head_commit_ids($self)", "children_commit_ids($self, commit_id)",
                "nephew_commit_ids($self, commit_id)", "first_commit_id($self)", "last_commit_id($self)",
                "commit_exists($self, commit_id)"]
NOTIFICATIONS = [f"notify_{name}($self)" for name in [
    "database_did_open", "database_did_close", "state_did_change", "definitions_did_change", "stop_live",
    "reset_database", "database_will_reset", "database_did_reset"]]
PATH_OPERATIONS = [f"{name}($self, attachment, key, path, value)" for name in
                   ["update", "union_in_set", "subtract_in_set", "union_in_map", "subtract_in_map", "update_in_map"]]

# class: (constructor signature or None when not instantiable, signature lines in method-table order)
CLASSES = {
    "Attachment": (None, [
        "type_name($self)", "key_type($self)", "document_type($self)", "keys_type($self)",
        "optional_document_type($self)", "runtime_id($self)", "documentation($self)", "type_key($self)",
        "create_key($self, instance_id=None)", "create_document($self)", "description($self, namespace=None)",
        "representation($self, namespace=None)", "identifier($self)", "key_type_name($self)",
        "create_structure($self, initial_value=None)"]),
    "AttachmentGetting": (None, GETTING_READ + GETTING_LOOKUP + [
        "diff_keys($self, current_attachment_getting, other_attachment_getting, attachment)"]),
    "AttachmentMutating": (None, ["attachment_getting($self)"] + GETTING_READ + [
        "set($self, attachment, key, value)", "diff($self, attachment, key, value, *, recursive=False)"]
        + PATH_OPERATIONS + [
        "insert_in_xarray($self, attachment, key, path, before_position, new_position, value)",
        "update_in_xarray($self, attachment, key, path, position, value)",
        "remove_in_xarray($self, attachment, key, path, position)"] + GETTING_LOOKUP),
    "AttachmentFunctionPool": (None, ["uuid($self)", "name($self)", "documentation($self)",
                                      "query($self, func_name)", "check($self, func_name)"]),
    "AttachmentFunctionPoolFunctions": (None, ["__dir__($self)"]),
    "AttachmentGettingFunction": (None, ["prototype($self)", "documentation($self)"]),
    "AttachmentMutatingFunction": (None, ["prototype($self)", "documentation($self)"]),
    "BlobLayout": ("BlobLayout(data_type='uchar', components=1)", [
        "data_type($self)", "components($self)", "byte_count($self)", "data_type_byte_count($self)",
        "representation($self)", "data_type_representation($self)", "parse($module, representation)"]),
    "BlobEncoderLayout": (None, ["blob_layout($self)", "element_type($self)", "type($self)"]),
    "BlobEncoder": ("BlobEncoder(blob_layout)", ["encoder_layout($self)", "blob_layout($self)",
                                                 "write($self, value)", "end_encoding($self)"]),
    "BlobView": ("BlobView(blob_layout, blob)", ["encoder_layout($self)", "blob_layout($self)", "blob($self)",
                                                 "count($self)", "data_count($self)"]),
    "BlobArray": (None, ["from_blob($module, blob_layout, blob)", "blob_layout($self)", "blob($self)",
                         "blob_view($self)"]),
    "BlobArrayBuilder": ("BlobArrayBuilder(blob_layout, count)", [
        "blob_layout($self)", "count($self)", "byte_count($self)", "is_built($self)", "copy($self, buffer)",
        "build($self)"]),
    "BlobPackDescriptor": ("BlobPackDescriptor()", ["add_region($self, name, blob_layout, count)"]),
    "BlobPackBuilder": ("BlobPackBuilder(descriptor)", ["byte_count($self, name=None)", "is_built($self)",
                                                        "copy($self, name, buffer)", "build($self)"]),
    "BlobPack": ("BlobPack(descriptor)", ["blob($self)", "regions($self)", "check($self, name)",
                                          "query($self, name)", "from_blob($module, blob)"]),
    "BlobPackRegion": (None, ["name($self)", "blob_layout($self)", "count($self)", "data_count($self)",
                              "offset($self)", "byte_count($self)", "blob($self)"]),
    "BlobGetting": (None, BLOB_READS),
    "BlobInfo": (None, ["blob_id($self)", "blob_layout($self)", "size($self)", "chunked($self)", "row_id($self)"]),
    "BlobStatistics": (None, ["count($self)", "total_size($self)", "min_size($self)", "max_size($self)"]),
    "BlobData": (None, ["blob_id($self)", "blob_layout($self)", "blob($self)", "size($self)"]),
    "BlobStream": (None, ["is_closed($self)", "remaining($self)", "offset($self)", "blob_id($self)"]),
    "Database": (None, DATABASE_FACTORIES + REMOTE_FLAT + LIFECYCLE + ["in_memory($self)"] + METADATA + [
        "extend_definitions($self, definitions)", "definitions_hexdigest($self)"] + BLOB_READS + [
        "create_blob($self, blob_layout, blob)", "create_blob_from_buffer($self, buffer)",
        "blob_stream_create($self, blob_layout, size)", "blob_stream_append($self, blob_stream, blob)",
        "blob_stream_close($self, blob_stream)"] + RANGE + TRANSACTIONS + ["definitions($self)"] + DOCUMENTS + [
        "databasing($self)", "attachment_getting($self)", "blob_getting($self)"]),
    "Databasing": (None, LIFECYCLE + TRANSACTIONS + ["data_version($self)"] + METADATA + [
        "definitions($self)", "extend_definitions($self, other)", "definitions_hexdigest($self)"] + BLOB_READS + [
        "create_blob($self, blob_id, blob_layout, blob)", "blob_stream_create($self, blob_layout, size)",
        "blob_stream_write($self, stream_id, blob, offset)", "blob_stream_close($self, stream_id, blob_id)",
        "blob_stream_delete($self, stream_id)", "create_zero_blob($self, blob_id, blob_layout, size)",
        "write_blob($self, blob_id, blob, offset)", "freeze_blob($self, blob_id)"] + RANGE + DOCUMENTS),
    "DatabaseSQLite": (None, ["sqlite($self)"] + DATABASE_FACTORIES + LIFECYCLE + ["databasing($self)"]),
    "DatabaseRemote": (None, REMOTE_FLAT + LIFECYCLE + ["databasing($self)"]),
    "DatabaseCopier": ("DatabaseCopier()", ["copy($self, source, target, progress=None)"]),
    "DatabaseTransferInfo": (None, []),
    "DatabaseToCommitDatabaseConverter": ("DatabaseToCommitDatabaseConverter()", [
        "convert($self, source, target, label, progress=None)"]),
    "CommitDatabase": ("CommitDatabase(commit_databasing)", [
        "create_in_memory($module)", "create($module, file_path, *, documentation=None)",
        "is_compatible($module, file_path)", "open($module, file_path, readonly=False)"] + REMOTE_COMMIT + [
        "commit_databasing($self)", "in_memory($self)"] + LIFECYCLE + METADATA + [
        "stream_codec_instancing($self)", "definitions($self)", "extend_definitions($self, other)",
        "definitions_hexdigest($self)", "blob_statistics($self)", "blob_ids($self)", "blob($self, blob_id)",
        "blob_info($self, blob_id)", "blob_infos($self, blob_ids)", "create_blob($self, blob_layout, blob)",
        "create_blob_from_buffer($self, buffer)", "blob_stream_create($self, blob_layout, size)",
        "blob_stream_append($self, blob_stream, blob)", "blob_stream_close($self, blob_stream)",
        "read_blob($self, blob_id, size, offset)"] + COMMIT_GRAPH + [
        "commit_header($self, commit_id)", "commit($self, commit_id)",
        "disable_commit($self, label, parent_commit_id, disabled_commit_id)",
        "enable_commit($self, label, parent_commit_id, enabled_commit_id)",
        "merge_commit($self, label, parent_commit_id, merged_commit_id)",
        "commit_mutations($self, label, commit_mutable_state)", "delete_commit($self, commit_id)",
        "reset_commits($self)", "is_ancestor($self, commit_id, descendant_id)",
        "is_mergeable($self, parent_commit_id, merged_commit_id)", "blob_getting($self)"]),
    "CommitDatabasing": (None, LIFECYCLE + TRANSACTIONS + ["data_version($self)"] + METADATA + [
        "definitions($self)", "definitions_hexdigest($self)", "extend_definitions($self, other)"] + BLOB_READS + [
        "create_blob($self, blob_id, blob_layout, blob)", "blob_stream_create($self, blob_layout, size)",
        "blob_stream_write($self, stream_id, blob, offset)", "blob_stream_close($self, stream_id, blob_id)",
        "blob_stream_delete($self, stream_id)", "create_zero_blob($self, blob_id, blob_layout, size)",
        "write_blob($self, blob_id, blob, offset)", "freeze_blob($self, blob_id)",
        "read_blob($self, blob_id, size, offset)", "unknown_blob_ids($self, blob_ids)",
        "blob_datas($self, blob_ids)", "create_blobs($self, blob_datas)"] + COMMIT_GRAPH + [
        "commit_header($self, commit_id)", "create_commit_data($self, commit_data)",
        "commit_data($self, commit_id)", "commit_datas($self, commit_ids=None)", "delete_commit($self, commit_id)",
        "reset_commits($self)", "sync_data($self, commit_ids)"]),
    "CommitDatabaseSQLite": (None, ["sqlite($self)"] + DATABASE_FACTORIES + ["commit_databasing($self)"] + LIFECYCLE
                             + ["begin_transaction($self)", "commit($self)", "rollback($self)",
                                "in_transaction($self)"]),
    "CommitDatabaseRemote": (None, REMOTE_COMMIT + [
        "ping($self)", "upload_speed($self, size=1)", "download_speed($self, size=1)"] + LIFECYCLE[::-1]
        + ["commit_databasing($self)"]),
    "CommitDatabaseServer": ("CommitDatabaseServer(database_path, socket, logging, cancelation)", [
        "start($module)", "step($module, timeout_in_sec=1)", "finish($module)",
        "finish_before($module, timeout_in_sec)"]),
    "Cancelation": ("Cancelation()", ["requested($self)", "cancel($self)"]),
    "Socket": (None, ["create_passive_local($module, socket_path)", "create_passive_inet($module, host, service)",
                      "close($self)", "is_closed($self)"]),
    "Semaphore": (None, ["name($self)", "create($module, name)", "open($module, name)"] + SHARED_NAMES + [
        "try_wait($self)", "wait($self)", "post($self)"]),
    "SharedMemory": (None, ["name($self)", "size($self)", "fd($self)", "address($self)",
                            "create($module, name, size)", "open($module, name, size)"] + SHARED_NAMES),
    "ServiceRemote": (None, [
        "peername($self)", "sockname($self)", "connect($module, host, service, definitions)",
        "connect_local($module, socket_path, definitions)"] + LIFECYCLE + [
        "definitions($self)", "function_pools($self)", "function_pool_funcs($self, pool_id_or_name)",
        "attachment_function_pools($self)", "attachment_function_pool_funcs($self, pool_id_or_name)",
        "to_ktl_definitions($self)"]),
    "ServiceRemoteFunctionPools": (None, ["__dir__($self)"]),
    "ServiceRemoteFunctionPoolFunctions": (None, ["__dir__($self)"]),
    "ServiceRemoteFunction": (None, REMOTE_CALLABLE),
    "ServiceRemoteFunctionPool": (None, REMOTE_POOL),
    "ServiceRemoteFunctionPoolFunction": (None, ["prototype($self)", "documentation($self)"]),
    "ServiceRemoteAttachmentFunctionPools": (None, ["__dir__($self)"]),
    "ServiceRemoteAttachmentFunctionPoolFunctions": (None, ["__dir__($self)"]),
    "ServiceRemoteAttachmentFunction": (None, REMOTE_CALLABLE),
    "ServiceRemoteAttachmentFunctionPool": (None, REMOTE_POOL),
    "ServiceRemoteAttachmentFunctionPoolFunction": (None, ["is_mutable($self)", "prototype($self)",
                                                           "documentation($self)"]),
    "CommitDatabaseHelper": (None, ["reduce_heads($module, commit_database, commit_id=None)",
                                    "forward($module, commit_database, commit_id)",
                                    "fast_forward($self, commit_database, commit_id)"]),
    "CommitState": ("CommitState(definitions)", [
        "commit_id($self)", "definitions($self)", "eval_actions($self)", "attachment_getting($self)",
        "commit_state_tracing($self)", "traced_opcodes($self)", "cache_requests($self)", "cache_hits($self)",
        "cache_hit_rate($self)", "cache_preload($self)"]),
    "CommitMutableState": ("CommitMutableState(commit_state)", [
        "commit_state($self)", "mutations($self)", "attachment_mutating($self)", "attachment_getting($self)",
        "commit_state_tracing($self)"]),
    "CommitDatabaseFlattener": ("CommitDatabaseFlattener()", [
        "flatten($self, source, commit_id, target, label, progress=None)"]),
    "CommitDatabaseToDatabaseConverter": ("CommitDatabaseToDatabaseConverter()", [
        "convert($self, source, commit_id, target, progress=None)"]),
    "CommitNode": (None, ["header($self)", "children($self)", "build($module, commit_database)"]),
    "CommitNodeGrid": (None, ["header($self)", "parent($self)", "row($self)", "column($self)", "children($self)",
                              "commit_id($self)", "has_children($self)", "child_count($self)"]),
    "CommitNodeGridBuilder": (None, ["root($self)", "row_max($self)", "column_max($self)", "nodes($self)",
                                     "build($module, commit_node)"]),
    "CommitSynchronizer": ("CommitSynchronizer(source, target, mode='Sync', size_of_packed_blobs=25_000_000)", [
        "source($self)", "target($self)", "mode($self)", "size_of_packed_blobs($self)", "sync($self, logging=None)"]),
    "CommitSynchronizerInfo": (None, ["need_transmit($self)", "fetch($self)", "push($self)",
                                      "updated_definitions($self)"]),
    "CommitSynchronizerInfoTransmit": (None, ["extend_info($self)", "commits($self)", "commit_bytes($self)",
                                              "blobs($self)", "blob_bytes($self)"]),
    "CommitMergeAnalyzer": (None, [
        "merge_base($cls, db, a, b)", "analyze_merge($cls, db, merge_commit)",
        "analyze_virtual_merge($cls, db, ours, theirs)", "reconcile_state($cls, merge_state, resolutions)",
        "reconcile($cls, db, merge_commit, resolutions, label)",
        "materialize_merge($cls, db, ours, theirs, resolutions, merge_label, survival_label)"]),
    "CommitMergeAnalysis": (None, ["merge_commit($self)", "ours($self)", "theirs($self)", "base($self)",
                                   "two_way($self)", "documents($self)", "has_conflicts($self)",
                                   "conflicts($self)"]),
    "CommitMergeDocument": (None, ["attachment($self)", "key($self)", "merged_value($self)", "conflicts($self)"]),
    "CommitMergeConflict": (None, ["attachment($self)", "key($self)", "path($self)", "base_value($self)",
                                   "ours_value($self)", "theirs_value($self)", "merged_value($self)"]),
    "CommitMergeResolution": ("CommitMergeResolution(conflict, chosen)", [
        "conflict($self)", "chosen($self, *, encoded=True)"]),
    "CommitStateBuilder": (None, [
        "initial_state($module, commit_database)", "state($module, commit_database, commit_id)",
        "merge_state($module, commit_database, ours, theirs)",
        "enabled_by_commit_id($module, commit_database, commit_id)",
        "merge_enabled_by_commit_id($module, commit_database, ours, theirs)"]),
    "CommitHeader": (None, ["commit_id($self)", "parent_commit_id($self)", "timestamp($self)", "label($self)",
                            "commit_type($self)", "target_commit_id($self)"]),
    "Commit": (None, ["header($self)", "program($self)"]),
    "CommitData": (None, ["header($self)", "data($self)", "opcodes($self, stream_codec_instancing, definitions)",
                          "blob_ids($self, stream_codec_instancing, definitions)", "sort($module, commit_datas)"]),
    "CommitStateTracing": (None, ["trace($self, attachment, key)"]),
    "CommitStateTrace": (None, ["attachment($self)", "key($self)", "value($self)", "programs($self)"]),
    "CommitStateTraceProgram": (None, ["header($self)", "trace($self)"]),
    "CommitEvalAction": (None, ["enabled($self)", "header($self)", "program($self)"]),
    "CommitSyncData": (None, ["codec_name()", "definitions_hexdigest()", "commit_datas()"]),
    "CommitStore": ("CommitStore", [
        "can_undo($self)", "can_redo($self)", "notifier($self)", "set_notifier($self, notifier)",
        "use($self, commit_database)", "close($self)", "reset($self)", "dispatch($self, label, callable, *args)",
        "dispatch_set($self, label, attachment, key, value)",
        "dispatch_diff($self, label, attachment, key, value, *, recursive=False)",
        "dispatch_update($self, label, attachment, key, path, value)",
        "dispatch_enable_commit($self, commit_id, enabled)", "undo($self)", "redo($self)", "undo_stack_ids($self)",
        "clear_undo_redo($self)", "reset_undo_redo($self)", "set_database($self, commit_database)",
        "database($self)", "has_database($self)", "definitions($self)", "extend_definitions($self, definitions)",
        "set_state($self, commit_state)", "state($self)", "has_state($self)", "attachment_getting($self)",
        "mutable_state($self)", "forward($self)", "reduce_heads($self)", "use_commit($self, commit_id)",
        "commit_mutations($self, label, commit_mutable_state)", "disable_commit($self, commit_id)",
        "enable_commit($self, commit_id)", "merge_commit($self, commit_id)", "delete_commit($self, commit_id)"]
        + NOTIFICATIONS[:4] + ["notify_dispatch_error($self, error)"] + NOTIFICATIONS[4:]),
    "CommitStoreNotifying": (None, NOTIFICATIONS[:4] + ["notify_dispatch_error($self, error)"] + NOTIFICATIONS[4:]
                             + ["create($module, object)"]),
    "SQLite": (None, ["is_sqlite3($module, file_path)", "pragmas($self)", "set_pragma($self, key, value)",
                      "get_pragma($self, key)", "compile_options($self)", "max_length($self)",
                      "max_page_count($self)", "page_size($self)", "max_database_size($self)"]),
    "Codec": (None, ["query($module, name)", "check($module, name)"]),
    "DocumentNode": (None, [
        "create_documents($module, key, attachment_getting)", "children($self)", "parent($self)", "type($self)",
        "key($self)", "attachment($self)", "document($self)", "path($self)", "value($self)", "uuid($self)",
        "string_component($self)", "string_component_tooltip($self)", "string_value($self)",
        "string_value_tooltip($self)", "string_path($self)", "string_type($self)"]
        + [f"{name}($self)" for name in NODE_TESTS]),
    "Function": (None, ["prototype($self)", "documentation($self)"]),
    "FunctionPool": (None, ["uuid($self)", "name($self)", "documentation($self)", "query($self, func_name)",
                            "check($self, func_name)"]),
    "FunctionPoolFunctions": (None, ["__dir__($self)"]),
    "FunctionPrototype": (None, ["return_type($self)", "parameters($self)"]),
    "Hashing": (None, DIGEST),
    "HashCRC32": ("HashCRC32()", DIGEST + ["hash($module, blob)", "hashing($self)"]),
    "HashMD5": ("HashMD5()", DIGEST + ["hash($module, blob)", "hashing($self)"]),
    "HashSHA1": ("HashSHA1()", DIGEST + ["hash($module, blob)", "hashing($self)"]),
    "HashSHA256": ("HashSHA256()", DIGEST + ["hash($module, blob)", "hashing($self)"]),
    "HashSHA3": ("HashSHA3(bits)", DIGEST + ["hash($module, blob, bits='256')", "hashing($self)"]),
    "Logging": (None, ["log($self, level, message)"] + [f"{level}($self, message)" for level in
                                                        ["debug", "info", "warning", "error", "critical"]]
                + ["create($module, object)"]),
    "LoggerConsole": ("LoggerConsole(level=0)", ["logging($self)"]),
    "LoggerNull": ("LoggerNull(level=0)", ["logging($self)"]),
    "LoggerReport": ("LoggerReport(level=0)", ["logging($self)", "messages($self)"]),
    "Fuzzer": ("Fuzzer(definitions, seed=None)", FUZZER_SIZES + [
        "blob_id($self)", "set_blob_id($self, blob_id=None)", "seed($self)", "fuzz($self, type)", "types($self)"]),
    "Float16": (None, ["from_float($module, v)", "to_float($module, v)"]),
    "Html": (None, [
        "documents_details($module, documents, show_type)", "document($module, title, style, body)",
        "body($module, content)", "style($module)", "type($module, type)",
        "value_pretty($module, value, show_type=False)", "value($module, value, use_description=False)",
        "ktl_definitions($module, definitions, show_documentation=False,  show_runtime_id=False)"]),
    "KeyHelper": (None, ["collect_keys($module, type_key, attachment_getting)",
                         "attachments($module, type, definitions)",
                         "missing_attachments($module, key, attachment_getting)"]),
    "KeyNamer": ("KeyNamer(definitions)", ["name($self, key, attachment_getting)",
                                           "smart_name($self, key, attachment_getting)"]),
    "StepperDelegate": ("StepperDelegate()", ["step($self, action, percent)"]),
}

NOTE = "Note: Not directly instantiable."


def signature_lines(cls):
    lines = []
    for name, member in vars(cls).items():
        function = getattr(cls, name)
        signature = getattr(function, "__text_signature__", None)
        if signature is None or (name.startswith("__") and name != "__dir__") or isinstance(member, property):
            continue
        assert function.__doc__.strip(), (cls.__name__, name)
        lines.append(name + signature)
    return lines


@pytest.mark.parametrize("name", sorted(CLASSES))
def test_methods_in_table_order_with_their_signature_lines(name):
    assert signature_lines(getattr(korvid, name)) == CLASSES[name][1]


@pytest.mark.parametrize("name", sorted(CLASSES))
def test_construction_and_subclassing(name):
    cls = getattr(korvid, name)
    constructor, _ = CLASSES[name]
    assert cls.__base__ is (korvid.AttachmentGetting if name == "AttachmentMutating" else object)
    if constructor is None:
        assert NOTE in cls.__doc__.split("\n\n")[-1], name
        with pytest.raises(TypeError):
            cls()
    elif name != "StepperDelegate":
        # A type whose docstring has no signature line is listed by its name alone.
        assert name + (cls.__text_signature__ or "") == constructor
    if name == "StepperDelegate":
        assert cls.__doc__.startswith("Progress delegate for long-running operations.")
        type("Delegate", (cls,), {})
    else:
        with pytest.raises(TypeError):
            type("Sub", (cls,), {})


@pytest.mark.parametrize("name, opening", [
    ("Attachment", "The declaration binding a concept to a value type."),
    ("AttachmentGetting", "Read access to the documents attached to a set of keys."),
    ("AttachmentMutating", "Expresses fine-grained mutations of a value."),
    ("AttachmentFunctionPool", "The attachment functions declared under one name."),
    ("AttachmentFunctionPoolFunctions", "The functions of one local attachment pool, reached by attribute."),
    ("AttachmentGettingFunction", "A callable function that reads an attachment."),
    ("AttachmentMutatingFunction", "A callable function that writes to an attachment."),
    ("BlobArray", "Reads a blob as a flat array of blob_layout.data_type."),
    ("BlobGetting", "Retrieves blobs from a persistence layer."),
    ("BlobStream", "Copies a huge blob (> 2GB) to a database."),
    ("Database", "A Database is a CRUD like transactional database."),
    ("Databasing", "Abstracts the persistence layer behind a CRUD like database."),
    ("Codec", "The registry of named codecs: ask for one by name with query() or check()."),
    ("HashCRC32", "Hashes data with CRC32."),
    ("HashMD5", "Hashes data with MD5."),
    ("HashSHA1", "Hashes data with SHA1."),
    ("HashSHA256", "Hashes data with SHA256."),
    ("HashSHA3", "Hashes data with SHA3."),
    ("CommitDatabase", "A Commit database keeps the history of mutations in a DAG of commits."),
    ("CommitDatabasing", "Abstracts the persistence layer behind a Commit database."),
])
def test_class_docstrings(name, opening):
    assert getattr(korvid, name).__doc__.startswith(opening)


@pytest.mark.parametrize("name, sentence", [
    ("Codec", "It resolves a codec, it does not create one."),
])
def test_class_docstrings_hold_their_sentence_as_written(name, sentence):
    # A sentence of its own: what follows it starts a new one.
    doc = getattr(korvid, name).__doc__
    assert sentence in doc
    after = doc.split(sentence, 1)[1]
    assert after == "" or after[0] in " \n"


@pytest.mark.parametrize("name, method, doc", [
    ("Html", "style", "Return the default style."),
    ("Html", "body", "Embed the content in a body."),
    ("Html", "document", "Return an HTML document."),
])
def test_method_docstrings(name, method, doc):
    assert getattr(getattr(korvid, name), method).__doc__ == doc


def test_read_only_attributes():
    for cls in (korvid.FunctionPool, korvid.AttachmentFunctionPool):
        assert vars(cls)["funcs"].__doc__ == "all functions."
    assert korvid.BlobLayout.__hash__ is None
    assert vars(korvid.ServiceRemote)["pools"].__doc__ == "all function pools."
    assert vars(korvid.ServiceRemote)["attachment_pools"].__doc__ == "all attachment function pools."


def test_socket_docstring_ends_with_its_factories():
    assert korvid.Socket.__doc__.endswith(
        "Note: Not directly instantiable. Use create_passive_local() or\ncreate_passive_inet().")
