#!/usr/bin/env bash
# The catalogue's static export served by nginx with the repository's config, on a free port of 127.0.0.1:
# the four lists and a picture they name read back exactly as exported, and nothing else is served.
# bash nginx_export.sh CATALOGUE_SERVER SAMPLE_FOLDER CATALOGUE_CONF WORK_DIR
set -u
SERVER=$1
SAMPLE=$2
CONF=$3
WORK=$4

NGINX=$(command -v nginx || true)
[ -z "$NGINX" ] && [ -x /usr/sbin/nginx ] && NGINX=/usr/sbin/nginx
if [ -z "$NGINX" ]; then
    echo "SKIPPED: nginx is not installed (scripts/bootstrap installs nginx-light)"
    exit 77
fi
if ! command -v curl >/dev/null; then
    echo "SKIPPED: curl is not installed"
    exit 77
fi

fail() {
    echo "FAIL: $*" >&2
    [ -f "$WORK/logs/error.log" ] && cat "$WORK/logs/error.log" >&2
    exit 1
}

rm -rf "$WORK"
mkdir -p "$WORK/logs" "$WORK/tmp"
nginx_pid=
trap '[ -n "$nginx_pid" ] && kill "$nginx_pid" 2>/dev/null; wait 2>/dev/null' EXIT

start_nginx() {
    local port=$1
    rm -rf "$WORK/export"
    "$SERVER" --dir "$SAMPLE" --export "$WORK/export" --base-url "http://127.0.0.1:$port" >/dev/null ||
        fail "the export"
    sed -e "s|@LISTEN@|127.0.0.1:$port|" -e "s|@ROOT@|$WORK/export|" "$CONF" >"$WORK/catalogue.conf"
    cat >"$WORK/nginx.conf" <<CONF
daemon off;
master_process off;
pid $WORK/nginx.pid;
error_log $WORK/logs/error.log;
events { worker_connections 64; }
http {
    include /etc/nginx/mime.types;
    default_type application/octet-stream;
    access_log $WORK/logs/access.log;
    client_body_temp_path $WORK/tmp/body;
    proxy_temp_path $WORK/tmp/proxy;
    fastcgi_temp_path $WORK/tmp/fastcgi;
    uwsgi_temp_path $WORK/tmp/uwsgi;
    scgi_temp_path $WORK/tmp/scgi;
    include $WORK/catalogue.conf;
}
CONF
    "$NGINX" -p "$WORK" -e "$WORK/logs/error.log" -c "$WORK/nginx.conf" &
    nginx_pid=$!
    for _ in $(seq 50); do
        curl -s -o /dev/null "http://127.0.0.1:$port/" && return 0
        kill -0 "$nginx_pid" 2>/dev/null || break
        sleep 0.1
    done
    kill "$nginx_pid" 2>/dev/null
    wait "$nginx_pid" 2>/dev/null
    nginx_pid=
    return 1
}

port=
for _ in $(seq 20); do
    candidate=$((20000 + RANDOM % 40000))
    (exec 3<>"/dev/tcp/127.0.0.1/$candidate") 2>/dev/null && continue
    if start_nginx "$candidate"; then
        port=$candidate
        break
    fi
done
[ -n "$port" ] || fail "nginx did not start on any free port"
base="http://127.0.0.1:$port"

for list in "appList?type=1 appList-1.json" "appList?type=2 appList-2.json" "appList?type=5 appList-5.json" \
            "activityList activityList.json"; do
    set -- $list
    curl -sf -o "$WORK/got.json" "$base/port/api/$1" || fail "GET /port/api/$1"
    cmp -s "$WORK/got.json" "$WORK/export/port/api/$2" || fail "/port/api/$1 differs from the export"
done
type=$(curl -s -o /dev/null -w '%{content_type}' "$base/port/api/appList?type=1")
case "$type" in application/json*) ;; *) fail "the list's content type is $type" ;; esac

picture=$(grep -o "\"app_image\": *\"[^\"]*\"" "$WORK/export/port/api/appList-1.json" | head -1 | sed 's/.*"\(http[^"]*\)"/\1/')
case "$picture" in "$base"/pictures/*.png) ;; *) fail "the export's first picture URL is '$picture'" ;; esac
curl -sf -o "$WORK/got.png" "$picture" || fail "GET $picture"
cmp -s "$WORK/got.png" "$WORK/export/${picture#"$base"/}" || fail "$picture differs from the export"

ln -s /etc/hostname "$WORK/export/pictures/outside.png"
for target in "/port/api/appList?type=3" "/port/api/appList" "/port/api/appList-1.json" "/nginx.conf" \
              "/pictures/outside.png" "/pictures/../nginx.conf" "/pictures/%2e%2e/nginx.conf"; do
    status=$(curl -s --path-as-is -o /dev/null -w '%{http_code}' "$base$target")
    [ "$status" = 200 ] && fail "$target is served"
done
echo "nginx served the export on port $port"
