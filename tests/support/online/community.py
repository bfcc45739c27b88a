"""The community content service of the online tests, and the content files it lists.

POST /community takes form parameters: Action (list, publish, delete or feedback) with BuildNumber and
Version on every request. A list answers XML: <List Cursor="..."> with one <Item Type Name Url
Version Size UserText Rating/> per entry. Content files are served from GET /files/<name>; a test
stores one with POST /_files/<name> (the body is the file). The state under "community" records what
arrived: published items, deletions and feedback.
"""

import urllib.parse
from xml.sax.saxutils import quoteattr

PAGE_SIZE = 50

SEEDED_ITEMS = [
    {"Type": "World", "Name": "Sky Island", "Url": "/files/SkyIsland.cwworld", "Version": "1.32.0.0",
     "Size": "20480", "UserText": "Floating rocks", "Rating": "4.5", "UserId": "builder-1"},
    {"Type": "TexturePack", "Name": "Stone Pack", "Url": "/files/StonePack.png", "Version": "1.31.0.0",
     "Size": "4096", "UserText": "", "Rating": "3", "UserId": "painter-2"},
    {"Type": "Skin", "Name": "Red Coat", "Url": "/files/RedCoat.png", "Size": "2048", "UserId": "painter-2"},
]


def community_state(state):
    if "community" not in state:
        state["community"] = {
            "items": [dict(item) for item in SEEDED_ITEMS],
            "published": [],
            "deleted": [],
            "feedback": [],
            "requests": [],
        }
    return state["community"]


def text_reply(status, text):
    return status, {"Content-Type": "text/plain; charset=utf-8"}, text.encode("utf-8")


def full_address(request, address):
    return request.base_address + address if address.startswith("/") else address


def handle_list(request, form, community):
    items = community["items"]
    kind = form.get("Type", "")
    user = form.get("UserId", "")
    search = form.get("Search", "").lower()
    address = form.get("Filter", "")
    selected = [
        item for item in items
        if (not kind or item["Type"] == kind)
        and (not user or item.get("UserId") == user)
        and (not search or search in item["Name"].lower())
        and (not address or full_address(request, item["Url"]) == address)
    ]
    page_size = int(community.get("page_size", PAGE_SIZE))
    start = int(form.get("Cursor") or 0)
    page = selected[start : start + page_size]
    cursor = str(start + page_size) if start + page_size < len(selected) else ""
    lines = ['<?xml version="1.0" encoding="utf-8"?>', "<List Cursor=%s>" % quoteattr(cursor)]
    for item in page:
        attributes = ["Type", "Name", "Url", "Version", "Size", "UserText", "Rating"]
        parts = []
        for key in attributes:
            if key not in item:
                continue
            value = full_address(request, item[key]) if key == "Url" else item[key]
            parts.append("%s=%s" % (key, quoteattr(value)))
        lines.append("  <Item %s/>" % " ".join(parts))
    lines.append("</List>")
    return 200, {"Content-Type": "text/xml; charset=utf-8"}, "\n".join(lines).encode("utf-8")


def handle_publish(request, form, community):
    missing = [key for key in ("UserId", "Name", "Url", "Type", "Hash", "Size") if not form.get(key)]
    if missing:
        return text_reply(400, "Missing " + ", ".join(missing))
    item = {key: form[key] for key in ("Type", "Name", "Url", "Size", "UserId")}
    item["Version"] = form.get("Version", "")
    community["items"].append(item)
    community["published"].append({key: form.get(key, "") for key in ("UserId", "Name", "Url", "Type", "Hash", "Size")})
    return text_reply(200, "Published")


def handle_delete(request, form, community):
    url, user = form.get("Url", ""), form.get("UserId", "")
    for item in community["items"]:
        if full_address(request, item["Url"]) == url and item.get("UserId") == user:
            community["items"].remove(item)
            community["deleted"].append({"Url": url, "UserId": user})
            return text_reply(200, "Deleted")
    return text_reply(404, "No item of this user has that address")


def handle_feedback(request, form, community):
    if not form.get("Feedback") or not form.get("UserId"):
        return text_reply(400, "Missing Feedback or UserId")
    entry = {key: form[key] for key in ("Feedback", "FeedbackValue", "UserId", "Url", "Hash", "Size") if key in form}
    community["feedback"].append(entry)
    return text_reply(200, "Thanks")


ACTIONS = {"list": handle_list, "publish": handle_publish, "delete": handle_delete, "feedback": handle_feedback}


def service(request):
    community = community_state(request.server_state)
    if request.headers.get("Content-Type", "").split(";")[0].strip() != "application/x-www-form-urlencoded":
        return text_reply(415, "Expected a form")
    form = dict(urllib.parse.parse_qsl(request.body.decode("utf-8"), keep_blank_values=True))
    community["requests"].append(form)
    if not form.get("BuildNumber") or not form.get("Version"):
        return text_reply(400, "Missing BuildNumber or Version")
    action = ACTIONS.get(form.get("Action", ""))
    if action is None:
        return text_reply(400, "Unknown action")
    return action(request, form, community)


def control(request):
    """POST /_community with JSON {"page_size": n, "items": [...]}: a page size of the test's own, and
    items added to the list."""
    import json

    community = community_state(request.server_state)
    body = json.loads(request.body.decode("utf-8") or "{}")
    if "page_size" in body:
        community["page_size"] = int(body["page_size"])
    community["items"].extend(dict(item) for item in body.get("items", []))
    return text_reply(200, "OK")


def store_file(request):
    files = request.server_state.setdefault("files", {})
    files[request.path[len("/_files/"):]] = bytes(request.body)
    return text_reply(200, "Stored")


def serve_file(request):
    name = request.path[len("/files/"):]
    content = request.server_state.get("files", {}).get(name)
    if content is None:
        return text_reply(404, "No file " + name)
    return 200, {"Content-Type": "application/octet-stream"}, content


def register(router):
    router.add("POST", "/community", service)
    router.add("POST", "/_community", control)
    router.add("POST", "/_files/", store_file)
    router.add("GET", "/files/", serve_file)
