-- Central database of the console, SQLite form (the embedded database that
-- scripts/run creates beside the program). Kept in step with
-- db/postgresql/central.sql and db/mssql/central.sql.
--
-- Every table has the identity key RNo and the row stamps FileDate (set on
-- insert) and UpdDate (set on update). Dates are stored as text in the one
-- layout "YYYY/MM/DD hh:mm:ss" that the program's date literals and the
-- SQLite current-time expression both write, so they compare and sort as
-- text. The functions left, right, year, month, day and getdate are
-- registered by the program on every SQLite connection it opens.
--
-- Company and store names (CorpName, CustName, in every table that holds
-- them, and a special price's company and store in xxCODE's CodeType and
-- Remark) compare, group and sort without regard to letter case, as the
-- office's SQL Server compares them: "beta" and "BETA" are one company.
-- LIKE ignores the case of Latin letters on SQLite anyway.

-- CustData: the store register: one store of a customer company
CREATE TABLE CustData (
    RNo INTEGER PRIMARY KEY AUTOINCREMENT,
    CorpName VARCHAR(50) COLLATE NOCASE DEFAULT '',
    CustName VARCHAR(50) COLLATE NOCASE DEFAULT '',
    ListNo INTEGER DEFAULT 0,
    CustNo VARCHAR(20) DEFAULT '',
    IPAddr VARCHAR(50) DEFAULT '',
    PWD VARCHAR(50) DEFAULT '',
    VNCPWD VARCHAR(50) DEFAULT '',
    TEL1 VARCHAR(30) DEFAULT '',
    TEL2 VARCHAR(30) DEFAULT '',
    Contact VARCHAR(50) DEFAULT '',
    EMail VARCHAR(100) DEFAULT '',
    ADSL VARCHAR(255) DEFAULT '',
    HubLocation VARCHAR(100) DEFAULT '',
    Remark VARCHAR(255) DEFAULT '',
    AP7CID VARCHAR(50) DEFAULT '',
    warrantyrmk VARCHAR(255) DEFAULT '',
    MCDateE DATETIME,
    MCAmt VARCHAR(20) DEFAULT '',
    M01 VARCHAR(20) DEFAULT '',
    M02 VARCHAR(20) DEFAULT '',
    M03 VARCHAR(20) DEFAULT '',
    M04 VARCHAR(20) DEFAULT '',
    M05 VARCHAR(20) DEFAULT '',
    M06 VARCHAR(20) DEFAULT '',
    M07 VARCHAR(20) DEFAULT '',
    M08 VARCHAR(20) DEFAULT '',
    M09 VARCHAR(20) DEFAULT '',
    M10 VARCHAR(20) DEFAULT '',
    M11 VARCHAR(20) DEFAULT '',
    M12 VARCHAR(20) DEFAULT '',
    EIOpenDate DATETIME,
    EIBillDate DATETIME,
    EIEndDate DATETIME,
    EIPeriod INTEGER DEFAULT 0,
    EIFee INTEGER DEFAULT 0,
    EIFirstFee INTEGER DEFAULT 0,
    EIRemark VARCHAR(255) DEFAULT '',
    MailReceiver VARCHAR(50) DEFAULT '',
    ZIP VARCHAR(10) DEFAULT '',
    BillAddr1 VARCHAR(100) DEFAULT '',
    BillAddr2 VARCHAR(100) DEFAULT '',
    CustTitle VARCHAR(100) DEFAULT '',
    FileDate DATETIME,
    UpdDate DATETIME
);
CREATE UNIQUE INDEX UQ_CustData_Name ON CustData (CorpName, CustName);

-- xxCODETYPE: code types, the source of the code-type picker
CREATE TABLE xxCODETYPE (
    RNo INTEGER PRIMARY KEY AUTOINCREMENT,
    CodeType VARCHAR(30) DEFAULT '',
    CodeDscp VARCHAR(100) DEFAULT '',
    FileDate DATETIME,
    UpdDate DATETIME
);
CREATE UNIQUE INDEX UQ_xxCODETYPE ON xxCODETYPE (CodeType);

-- xxCODE: codes by code type (system codes, staff, service types, catalogue, special prices)
CREATE TABLE xxCODE (
    RNo INTEGER PRIMARY KEY AUTOINCREMENT,
    CodeType VARCHAR(50) COLLATE NOCASE DEFAULT '',
    Code VARCHAR(30) DEFAULT '',
    Dscp VARCHAR(100) DEFAULT '',
    ProgCode VARCHAR(30) DEFAULT '',
    DscpE VARCHAR(100) DEFAULT '',
    Remark VARCHAR(255) COLLATE NOCASE DEFAULT '',
    FileDate DATETIME,
    UpdDate DATETIME
);
CREATE INDEX IX_xxCODE ON xxCODE (CodeType, Code);

-- xxPARAM: named settings
CREATE TABLE xxPARAM (
    RNo INTEGER PRIMARY KEY AUTOINCREMENT,
    ParamID VARCHAR(30) DEFAULT '',
    ParamName VARCHAR(100) DEFAULT '',
    ParamValue VARCHAR(255) DEFAULT '',
    Remark VARCHAR(255) DEFAULT '',
    FileDate DATETIME,
    UpdDate DATETIME
);
CREATE INDEX IX_xxPARAM ON xxPARAM (ParamID);

-- xxNO: number series: the next number of a series code and a period key
CREATE TABLE xxNO (
    RNo INTEGER PRIMARY KEY AUTOINCREMENT,
    NoCode VARCHAR(20) NOT NULL DEFAULT '',
    NoBy VARCHAR(20) NOT NULL DEFAULT '',
    NoNext INTEGER DEFAULT 0,
    FileDate DATETIME,
    UpdDate DATETIME
);
CREATE UNIQUE INDEX UQ_xxNO ON xxNO (NoCode, NoBy);

-- xxAPLOG: application log of changes that must be traced
CREATE TABLE xxAPLOG (
    RNo INTEGER PRIMARY KEY AUTOINCREMENT,
    UserID VARCHAR(50) DEFAULT '',
    LoginWS VARCHAR(50) DEFAULT '',
    ProgID VARCHAR(50) DEFAULT '',
    ActionID VARCHAR(50) DEFAULT '',
    LogMsg TEXT DEFAULT '',
    Remark VARCHAR(255) DEFAULT '',
    FileDate DATETIME,
    UpdDate DATETIME
);
CREATE INDEX IX_xxAPLOG_Date ON xxAPLOG (FileDate);

-- ServiceLog: customer-service logs
CREATE TABLE ServiceLog (
    RNo INTEGER PRIMARY KEY AUTOINCREMENT,
    ServNo VARCHAR(20) DEFAULT '',
    RecDate DATETIME,
    RecTime VARCHAR(10) DEFAULT '',
    CloseDate DATETIME,
    CorpName VARCHAR(50) COLLATE NOCASE DEFAULT '',
    CustName VARCHAR(50) COLLATE NOCASE DEFAULT '',
    APID VARCHAR(10) DEFAULT '',
    ServType VARCHAR(30) DEFAULT '',
    ProcessType VARCHAR(30) DEFAULT '',
    ProcessRmk TEXT DEFAULT '',
    FollowRmk TEXT DEFAULT '',
    FollowFlag VARCHAR(1) DEFAULT '',
    Remark VARCHAR(255) DEFAULT '',
    Contact VARCHAR(50) DEFAULT '',
    UserID VARCHAR(50) DEFAULT '',
    ServiceUser VARCHAR(50) DEFAULT '',
    CaseFlag VARCHAR(1) DEFAULT '',
    FileDate DATETIME,
    UpdDate DATETIME
);
CREATE INDEX IX_ServiceLog_Store ON ServiceLog (CorpName, CustName);
CREATE INDEX IX_ServiceLog_No ON ServiceLog (ServNo);

-- CustNote: short dated notes per store
CREATE TABLE CustNote (
    RNo INTEGER PRIMARY KEY AUTOINCREMENT,
    CorpName VARCHAR(50) COLLATE NOCASE DEFAULT '',
    CustName VARCHAR(50) COLLATE NOCASE DEFAULT '',
    RecDate VARCHAR(20) DEFAULT '',
    Note VARCHAR(50) DEFAULT '',
    Remark VARCHAR(255) DEFAULT '',
    UserID VARCHAR(50) DEFAULT '',
    NoteType VARCHAR(10) DEFAULT '',
    FileDate DATETIME,
    UpdDate DATETIME
);
CREATE INDEX IX_CustNote_Store ON CustNote (CorpName, CustName);

-- WSINFO: workstations of a store
CREATE TABLE WSINFO (
    RNo INTEGER PRIMARY KEY AUTOINCREMENT,
    CorpName VARCHAR(50) COLLATE NOCASE DEFAULT '',
    CustName VARCHAR(50) COLLATE NOCASE DEFAULT '',
    ComputerName VARCHAR(50) DEFAULT '',
    POSID VARCHAR(20) DEFAULT '',
    WSIP VARCHAR(50) DEFAULT '',
    VNCPort VARCHAR(10) DEFAULT '',
    VNCPWD VARCHAR(50) DEFAULT '',
    QJTCPSrv VARCHAR(50) DEFAULT '',
    QMATCPSrv VARCHAR(50) DEFAULT '',
    GAVOTCPSrv VARCHAR(50) DEFAULT '',
    WNETCPSrv VARCHAR(50) DEFAULT '',
    RJPTCPSrv VARCHAR(50) DEFAULT '',
    FTPServer VARCHAR(1) DEFAULT '',
    DBServer VARCHAR(1) DEFAULT '',
    Remark VARCHAR(255) DEFAULT '',
    FileDate DATETIME,
    UpdDate DATETIME
);

-- PM_H: consumables order headers
CREATE TABLE PM_H (
    RNo INTEGER PRIMARY KEY AUTOINCREMENT,
    OrderNo VARCHAR(20) DEFAULT '',
    CorpName VARCHAR(50) COLLATE NOCASE DEFAULT '',
    CustName VARCHAR(50) COLLATE NOCASE DEFAULT '',
    RecDate DATETIME,
    RecTime VARCHAR(10) DEFAULT '',
    OrderDate DATETIME,
    SendDate DATETIME,
    CloseFlag VARCHAR(1) DEFAULT '',
    UserID VARCHAR(50) DEFAULT '',
    UPDUserID VARCHAR(50) DEFAULT '',
    Remark VARCHAR(255) DEFAULT '',
    TotalAmt INTEGER DEFAULT 0,
    GAVONo VARCHAR(20) DEFAULT '',
    GAVOTerm VARCHAR(20) DEFAULT '',
    GAVOMark VARCHAR(50) DEFAULT '',
    FileDate DATETIME,
    UpdDate DATETIME
);
CREATE INDEX IX_PM_H_No ON PM_H (OrderNo);

-- PM_I: consumables order lines
CREATE TABLE PM_I (
    RNo INTEGER PRIMARY KEY AUTOINCREMENT,
    OrderNo VARCHAR(20) DEFAULT '',
    CorpName VARCHAR(50) COLLATE NOCASE DEFAULT '',
    CustName VARCHAR(50) COLLATE NOCASE DEFAULT '',
    SendDate DATETIME,
    ListNo INTEGER DEFAULT 0,
    STKNo VARCHAR(30) DEFAULT '',
    STKName VARCHAR(100) DEFAULT '',
    Qty INTEGER DEFAULT 0,
    OrderQty INTEGER DEFAULT 0,
    Price NUMERIC(12,2) DEFAULT 0,
    Amt INTEGER DEFAULT 0,
    Remark VARCHAR(255) DEFAULT '',
    FileDate DATETIME,
    UpdDate DATETIME
);
CREATE INDEX IX_PM_I_No ON PM_I (OrderNo);
CREATE INDEX IX_PM_I_STKNo ON PM_I (STKNo);

-- Bill: payment slips (bills)
CREATE TABLE Bill (
    RNo INTEGER PRIMARY KEY AUTOINCREMENT,
    BillNo VARCHAR(20) DEFAULT '',
    CustNo VARCHAR(20) DEFAULT '',
    CorpName VARCHAR(50) COLLATE NOCASE DEFAULT '',
    CustName VARCHAR(50) COLLATE NOCASE DEFAULT '',
    Contact VARCHAR(50) DEFAULT '',
    Zip VARCHAR(10) DEFAULT '',
    BillAddr1 VARCHAR(100) DEFAULT '',
    BillAddr2 VARCHAR(100) DEFAULT '',
    BillDate DATETIME,
    BillMonthB VARCHAR(6) DEFAULT '',
    BillMonthE VARCHAR(6) DEFAULT '',
    DueDate DATETIME,
    PayDate DATETIME,
    Detail1 VARCHAR(100) DEFAULT '',
    Detail2 VARCHAR(100) DEFAULT '',
    Detail3 VARCHAR(100) DEFAULT '',
    Detail4 VARCHAR(100) DEFAULT '',
    Detail5 VARCHAR(100) DEFAULT '',
    custTitle VARCHAR(100) DEFAULT '',
    BillType VARCHAR(20) DEFAULT '',
    PayAmt INTEGER DEFAULT 0,
    BarCode1 VARCHAR(30) DEFAULT '',
    BarCode2 VARCHAR(30) DEFAULT '',
    BarCode3 VARCHAR(30) DEFAULT '',
    DSchain VARCHAR(50) DEFAULT '',
    DSstore VARCHAR(50) DEFAULT '',
    DSdate DATETIME,
    BillFlag VARCHAR(10) DEFAULT '',
    UserID VARCHAR(50) DEFAULT '',
    Remark VARCHAR(255) DEFAULT '',
    WSID VARCHAR(50) DEFAULT '',
    InvFlag VARCHAR(10) DEFAULT '',
    InvNo VARCHAR(20) DEFAULT '',
    InvDate DATETIME,
    SaleNo VARCHAR(20) DEFAULT '',
    FileDate DATETIME,
    UpdDate DATETIME
);
CREATE INDEX IX_Bill_No ON Bill (BillNo);

-- Bulletin: the day's shared note (duty roster)
CREATE TABLE Bulletin (
    RNo INTEGER PRIMARY KEY AUTOINCREMENT,
    DateB DATETIME,
    DateE DATETIME,
    BNote TEXT DEFAULT '',
    FileDate DATETIME,
    UpdDate DATETIME
);

-- MQUser: accounts of the web query site
CREATE TABLE MQUser (
    RNo INTEGER PRIMARY KEY AUTOINCREMENT,
    UserID VARCHAR(50) DEFAULT '',
    LoginPWD VARCHAR(50) DEFAULT '',
    Remark VARCHAR(255) DEFAULT '',
    FileDate DATETIME,
    UpdDate DATETIME
);

-- MQRight: stores an account of the web query site may query
CREATE TABLE MQRight (
    RNo INTEGER PRIMARY KEY AUTOINCREMENT,
    UserID VARCHAR(50) DEFAULT '',
    CorpName VARCHAR(50) COLLATE NOCASE DEFAULT '',
    CustName VARCHAR(50) COLLATE NOCASE DEFAULT '',
    Remark VARCHAR(50) DEFAULT '',
    FileDate DATETIME,
    UpdDate DATETIME
);

-- A row that belongs to a store carries the store's company and store names,
-- so it is written only under the names of a store of CustData: a form that
-- read the names before another console renamed or deleted the store would
-- otherwise file the row under names no store has. A row with no store name
-- is the company's as a whole (an order of the company) and is written while
-- the company has a store; a row with no company name is no store's (a
-- service log taken without a store) and is not looked at. An update that
-- leaves the names as they are passes, so the rows of a store deleted
-- earlier stay editable. The program knows the refusal by its text
-- STORE_NOT_IN_CUSTDATA.
-- The rows of a store deleted earlier keep its names; when its company is
-- renamed (CustData first) they go along, keeping their store name, while
-- the company has a store. Names are written without blanks at either end,
-- in CustData too, as the console trims them: a store written 'Shop '
-- would otherwise get none of the rows the console writes as 'Shop', and
-- SQL Server, which compares without the blanks after a name, would take
-- what the others refuse (STORE_NAME_BLANKS). A blank is every white-space
-- character: tab to carriage return (9 to 13), the space, U+0085, the
-- no-break space, U+1680, U+2000 to U+200A, U+2028, U+2029, U+202F, U+205F
-- and the ideographic space U+3000 a Chinese input method types.
-- A store of CustData has a company name and a store name: one under no
-- company name would be listed as a company of no name, one under no store
-- name would take its company's rows as a whole for its own
-- (STORE_NAME_EMPTY). A store written so earlier keeps its empty name until
-- it is given one.
CREATE TRIGGER TOV_StoreNames_CustData_Ins BEFORE INSERT ON CustData
BEGIN
    SELECT RAISE(ABORT, 'STORE_NAME_BLANKS: company and store names are written without blanks at either end')
    WHERE NEW.CorpName <> trim(NEW.CorpName, char(9, 10, 11, 12, 13, 32, 133, 160, 5760, 8192, 8193, 8194, 8195, 8196, 8197, 8198, 8199, 8200, 8201, 8202, 8232, 8233, 8239, 8287, 12288))
       OR NEW.CustName <> trim(NEW.CustName, char(9, 10, 11, 12, 13, 32, 133, 160, 5760, 8192, 8193, 8194, 8195, 8196, 8197, 8198, 8199, 8200, 8201, 8202, 8232, 8233, 8239, 8287, 12288));
    SELECT RAISE(ABORT, 'STORE_NAME_EMPTY: a store of CustData has a company name and a store name')
    WHERE IFNULL(NEW.CorpName, '') = '' OR IFNULL(NEW.CustName, '') = '';
END;
CREATE TRIGGER TOV_StoreNames_CustData_Upd BEFORE UPDATE OF CorpName, CustName ON CustData
BEGIN
    SELECT RAISE(ABORT, 'STORE_NAME_BLANKS: company and store names are written without blanks at either end')
    WHERE NEW.CorpName <> trim(NEW.CorpName, char(9, 10, 11, 12, 13, 32, 133, 160, 5760, 8192, 8193, 8194, 8195, 8196, 8197, 8198, 8199, 8200, 8201, 8202, 8232, 8233, 8239, 8287, 12288))
       OR NEW.CustName <> trim(NEW.CustName, char(9, 10, 11, 12, 13, 32, 133, 160, 5760, 8192, 8193, 8194, 8195, 8196, 8197, 8198, 8199, 8200, 8201, 8202, 8232, 8233, 8239, 8287, 12288));
    SELECT RAISE(ABORT, 'STORE_NAME_EMPTY: a store of CustData has a company name and a store name')
    WHERE IFNULL(NEW.CorpName, '') = '' AND IFNULL(OLD.CorpName, '') <> ''
       OR IFNULL(NEW.CustName, '') = '' AND IFNULL(OLD.CustName, '') <> '';
END;
CREATE TRIGGER TOV_StoreNames_WSINFO_Ins BEFORE INSERT ON WSINFO
BEGIN
    SELECT RAISE(ABORT, 'STORE_NAME_BLANKS: company and store names are written without blanks at either end')
    WHERE NEW.CorpName <> trim(NEW.CorpName, char(9, 10, 11, 12, 13, 32, 133, 160, 5760, 8192, 8193, 8194, 8195, 8196, 8197, 8198, 8199, 8200, 8201, 8202, 8232, 8233, 8239, 8287, 12288))
       OR NEW.CustName <> trim(NEW.CustName, char(9, 10, 11, 12, 13, 32, 133, 160, 5760, 8192, 8193, 8194, 8195, 8196, 8197, 8198, 8199, 8200, 8201, 8202, 8232, 8233, 8239, 8287, 12288));
    SELECT RAISE(ABORT, 'STORE_NOT_IN_CUSTDATA: no store of CustData has these company and store names')
    WHERE IFNULL(NEW.CorpName, '') <> ''
        AND NOT EXISTS (SELECT 1 FROM CustData c WHERE c.CorpName = NEW.CorpName AND c.CustName = NEW.CustName)
        AND NOT (IFNULL(NEW.CustName, '') = '' AND EXISTS (SELECT 1 FROM CustData c WHERE c.CorpName = NEW.CorpName));
END;
CREATE TRIGGER TOV_StoreNames_WSINFO_Upd BEFORE UPDATE OF CorpName, CustName ON WSINFO
BEGIN
    SELECT RAISE(ABORT, 'STORE_NAME_BLANKS: company and store names are written without blanks at either end')
    WHERE NEW.CorpName <> trim(NEW.CorpName, char(9, 10, 11, 12, 13, 32, 133, 160, 5760, 8192, 8193, 8194, 8195, 8196, 8197, 8198, 8199, 8200, 8201, 8202, 8232, 8233, 8239, 8287, 12288))
       OR NEW.CustName <> trim(NEW.CustName, char(9, 10, 11, 12, 13, 32, 133, 160, 5760, 8192, 8193, 8194, 8195, 8196, 8197, 8198, 8199, 8200, 8201, 8202, 8232, 8233, 8239, 8287, 12288));
    SELECT RAISE(ABORT, 'STORE_NOT_IN_CUSTDATA: no store of CustData has these company and store names')
    WHERE (NEW.CorpName IS NOT OLD.CorpName OR NEW.CustName IS NOT OLD.CustName)
        AND IFNULL(NEW.CorpName, '') <> ''
        AND NOT EXISTS (SELECT 1 FROM CustData c WHERE c.CorpName = NEW.CorpName AND c.CustName = NEW.CustName)
        AND NOT (IFNULL(NEW.CustName, '') = '' AND EXISTS (SELECT 1 FROM CustData c WHERE c.CorpName = NEW.CorpName))
        AND NOT (IFNULL(OLD.CorpName, '') <> '' AND IFNULL(OLD.CustName, '') <> '' AND NEW.CustName = OLD.CustName
                 AND NOT EXISTS (SELECT 1 FROM CustData c WHERE c.CorpName = OLD.CorpName AND c.CustName = OLD.CustName)
                 AND EXISTS (SELECT 1 FROM CustData c WHERE c.CorpName = NEW.CorpName));
END;
CREATE TRIGGER TOV_StoreNames_PM_H_Ins BEFORE INSERT ON PM_H
BEGIN
    SELECT RAISE(ABORT, 'STORE_NAME_BLANKS: company and store names are written without blanks at either end')
    WHERE NEW.CorpName <> trim(NEW.CorpName, char(9, 10, 11, 12, 13, 32, 133, 160, 5760, 8192, 8193, 8194, 8195, 8196, 8197, 8198, 8199, 8200, 8201, 8202, 8232, 8233, 8239, 8287, 12288))
       OR NEW.CustName <> trim(NEW.CustName, char(9, 10, 11, 12, 13, 32, 133, 160, 5760, 8192, 8193, 8194, 8195, 8196, 8197, 8198, 8199, 8200, 8201, 8202, 8232, 8233, 8239, 8287, 12288));
    SELECT RAISE(ABORT, 'STORE_NOT_IN_CUSTDATA: no store of CustData has these company and store names')
    WHERE IFNULL(NEW.CorpName, '') <> ''
        AND NOT EXISTS (SELECT 1 FROM CustData c WHERE c.CorpName = NEW.CorpName AND c.CustName = NEW.CustName)
        AND NOT (IFNULL(NEW.CustName, '') = '' AND EXISTS (SELECT 1 FROM CustData c WHERE c.CorpName = NEW.CorpName));
END;
CREATE TRIGGER TOV_StoreNames_PM_H_Upd BEFORE UPDATE OF CorpName, CustName ON PM_H
BEGIN
    SELECT RAISE(ABORT, 'STORE_NAME_BLANKS: company and store names are written without blanks at either end')
    WHERE NEW.CorpName <> trim(NEW.CorpName, char(9, 10, 11, 12, 13, 32, 133, 160, 5760, 8192, 8193, 8194, 8195, 8196, 8197, 8198, 8199, 8200, 8201, 8202, 8232, 8233, 8239, 8287, 12288))
       OR NEW.CustName <> trim(NEW.CustName, char(9, 10, 11, 12, 13, 32, 133, 160, 5760, 8192, 8193, 8194, 8195, 8196, 8197, 8198, 8199, 8200, 8201, 8202, 8232, 8233, 8239, 8287, 12288));
    SELECT RAISE(ABORT, 'STORE_NOT_IN_CUSTDATA: no store of CustData has these company and store names')
    WHERE (NEW.CorpName IS NOT OLD.CorpName OR NEW.CustName IS NOT OLD.CustName)
        AND IFNULL(NEW.CorpName, '') <> ''
        AND NOT EXISTS (SELECT 1 FROM CustData c WHERE c.CorpName = NEW.CorpName AND c.CustName = NEW.CustName)
        AND NOT (IFNULL(NEW.CustName, '') = '' AND EXISTS (SELECT 1 FROM CustData c WHERE c.CorpName = NEW.CorpName))
        AND NOT (IFNULL(OLD.CorpName, '') <> '' AND IFNULL(OLD.CustName, '') <> '' AND NEW.CustName = OLD.CustName
                 AND NOT EXISTS (SELECT 1 FROM CustData c WHERE c.CorpName = OLD.CorpName AND c.CustName = OLD.CustName)
                 AND EXISTS (SELECT 1 FROM CustData c WHERE c.CorpName = NEW.CorpName));
END;
CREATE TRIGGER TOV_StoreNames_PM_I_Ins BEFORE INSERT ON PM_I
BEGIN
    SELECT RAISE(ABORT, 'STORE_NAME_BLANKS: company and store names are written without blanks at either end')
    WHERE NEW.CorpName <> trim(NEW.CorpName, char(9, 10, 11, 12, 13, 32, 133, 160, 5760, 8192, 8193, 8194, 8195, 8196, 8197, 8198, 8199, 8200, 8201, 8202, 8232, 8233, 8239, 8287, 12288))
       OR NEW.CustName <> trim(NEW.CustName, char(9, 10, 11, 12, 13, 32, 133, 160, 5760, 8192, 8193, 8194, 8195, 8196, 8197, 8198, 8199, 8200, 8201, 8202, 8232, 8233, 8239, 8287, 12288));
    SELECT RAISE(ABORT, 'STORE_NOT_IN_CUSTDATA: no store of CustData has these company and store names')
    WHERE IFNULL(NEW.CorpName, '') <> ''
        AND NOT EXISTS (SELECT 1 FROM CustData c WHERE c.CorpName = NEW.CorpName AND c.CustName = NEW.CustName)
        AND NOT (IFNULL(NEW.CustName, '') = '' AND EXISTS (SELECT 1 FROM CustData c WHERE c.CorpName = NEW.CorpName));
END;
CREATE TRIGGER TOV_StoreNames_PM_I_Upd BEFORE UPDATE OF CorpName, CustName ON PM_I
BEGIN
    SELECT RAISE(ABORT, 'STORE_NAME_BLANKS: company and store names are written without blanks at either end')
    WHERE NEW.CorpName <> trim(NEW.CorpName, char(9, 10, 11, 12, 13, 32, 133, 160, 5760, 8192, 8193, 8194, 8195, 8196, 8197, 8198, 8199, 8200, 8201, 8202, 8232, 8233, 8239, 8287, 12288))
       OR NEW.CustName <> trim(NEW.CustName, char(9, 10, 11, 12, 13, 32, 133, 160, 5760, 8192, 8193, 8194, 8195, 8196, 8197, 8198, 8199, 8200, 8201, 8202, 8232, 8233, 8239, 8287, 12288));
    SELECT RAISE(ABORT, 'STORE_NOT_IN_CUSTDATA: no store of CustData has these company and store names')
    WHERE (NEW.CorpName IS NOT OLD.CorpName OR NEW.CustName IS NOT OLD.CustName)
        AND IFNULL(NEW.CorpName, '') <> ''
        AND NOT EXISTS (SELECT 1 FROM CustData c WHERE c.CorpName = NEW.CorpName AND c.CustName = NEW.CustName)
        AND NOT (IFNULL(NEW.CustName, '') = '' AND EXISTS (SELECT 1 FROM CustData c WHERE c.CorpName = NEW.CorpName))
        AND NOT (IFNULL(OLD.CorpName, '') <> '' AND IFNULL(OLD.CustName, '') <> '' AND NEW.CustName = OLD.CustName
                 AND NOT EXISTS (SELECT 1 FROM CustData c WHERE c.CorpName = OLD.CorpName AND c.CustName = OLD.CustName)
                 AND EXISTS (SELECT 1 FROM CustData c WHERE c.CorpName = NEW.CorpName));
END;
CREATE TRIGGER TOV_StoreNames_ServiceLog_Ins BEFORE INSERT ON ServiceLog
BEGIN
    SELECT RAISE(ABORT, 'STORE_NAME_BLANKS: company and store names are written without blanks at either end')
    WHERE NEW.CorpName <> trim(NEW.CorpName, char(9, 10, 11, 12, 13, 32, 133, 160, 5760, 8192, 8193, 8194, 8195, 8196, 8197, 8198, 8199, 8200, 8201, 8202, 8232, 8233, 8239, 8287, 12288))
       OR NEW.CustName <> trim(NEW.CustName, char(9, 10, 11, 12, 13, 32, 133, 160, 5760, 8192, 8193, 8194, 8195, 8196, 8197, 8198, 8199, 8200, 8201, 8202, 8232, 8233, 8239, 8287, 12288));
    SELECT RAISE(ABORT, 'STORE_NOT_IN_CUSTDATA: no store of CustData has these company and store names')
    WHERE IFNULL(NEW.CorpName, '') <> ''
        AND NOT EXISTS (SELECT 1 FROM CustData c WHERE c.CorpName = NEW.CorpName AND c.CustName = NEW.CustName)
        AND NOT (IFNULL(NEW.CustName, '') = '' AND EXISTS (SELECT 1 FROM CustData c WHERE c.CorpName = NEW.CorpName));
END;
CREATE TRIGGER TOV_StoreNames_ServiceLog_Upd BEFORE UPDATE OF CorpName, CustName ON ServiceLog
BEGIN
    SELECT RAISE(ABORT, 'STORE_NAME_BLANKS: company and store names are written without blanks at either end')
    WHERE NEW.CorpName <> trim(NEW.CorpName, char(9, 10, 11, 12, 13, 32, 133, 160, 5760, 8192, 8193, 8194, 8195, 8196, 8197, 8198, 8199, 8200, 8201, 8202, 8232, 8233, 8239, 8287, 12288))
       OR NEW.CustName <> trim(NEW.CustName, char(9, 10, 11, 12, 13, 32, 133, 160, 5760, 8192, 8193, 8194, 8195, 8196, 8197, 8198, 8199, 8200, 8201, 8202, 8232, 8233, 8239, 8287, 12288));
    SELECT RAISE(ABORT, 'STORE_NOT_IN_CUSTDATA: no store of CustData has these company and store names')
    WHERE (NEW.CorpName IS NOT OLD.CorpName OR NEW.CustName IS NOT OLD.CustName)
        AND IFNULL(NEW.CorpName, '') <> ''
        AND NOT EXISTS (SELECT 1 FROM CustData c WHERE c.CorpName = NEW.CorpName AND c.CustName = NEW.CustName)
        AND NOT (IFNULL(NEW.CustName, '') = '' AND EXISTS (SELECT 1 FROM CustData c WHERE c.CorpName = NEW.CorpName))
        AND NOT (IFNULL(OLD.CorpName, '') <> '' AND IFNULL(OLD.CustName, '') <> '' AND NEW.CustName = OLD.CustName
                 AND NOT EXISTS (SELECT 1 FROM CustData c WHERE c.CorpName = OLD.CorpName AND c.CustName = OLD.CustName)
                 AND EXISTS (SELECT 1 FROM CustData c WHERE c.CorpName = NEW.CorpName));
END;
CREATE TRIGGER TOV_StoreNames_CustNote_Ins BEFORE INSERT ON CustNote
BEGIN
    SELECT RAISE(ABORT, 'STORE_NAME_BLANKS: company and store names are written without blanks at either end')
    WHERE NEW.CorpName <> trim(NEW.CorpName, char(9, 10, 11, 12, 13, 32, 133, 160, 5760, 8192, 8193, 8194, 8195, 8196, 8197, 8198, 8199, 8200, 8201, 8202, 8232, 8233, 8239, 8287, 12288))
       OR NEW.CustName <> trim(NEW.CustName, char(9, 10, 11, 12, 13, 32, 133, 160, 5760, 8192, 8193, 8194, 8195, 8196, 8197, 8198, 8199, 8200, 8201, 8202, 8232, 8233, 8239, 8287, 12288));
    SELECT RAISE(ABORT, 'STORE_NOT_IN_CUSTDATA: no store of CustData has these company and store names')
    WHERE IFNULL(NEW.CorpName, '') <> ''
        AND NOT EXISTS (SELECT 1 FROM CustData c WHERE c.CorpName = NEW.CorpName AND c.CustName = NEW.CustName)
        AND NOT (IFNULL(NEW.CustName, '') = '' AND EXISTS (SELECT 1 FROM CustData c WHERE c.CorpName = NEW.CorpName));
END;
CREATE TRIGGER TOV_StoreNames_CustNote_Upd BEFORE UPDATE OF CorpName, CustName ON CustNote
BEGIN
    SELECT RAISE(ABORT, 'STORE_NAME_BLANKS: company and store names are written without blanks at either end')
    WHERE NEW.CorpName <> trim(NEW.CorpName, char(9, 10, 11, 12, 13, 32, 133, 160, 5760, 8192, 8193, 8194, 8195, 8196, 8197, 8198, 8199, 8200, 8201, 8202, 8232, 8233, 8239, 8287, 12288))
       OR NEW.CustName <> trim(NEW.CustName, char(9, 10, 11, 12, 13, 32, 133, 160, 5760, 8192, 8193, 8194, 8195, 8196, 8197, 8198, 8199, 8200, 8201, 8202, 8232, 8233, 8239, 8287, 12288));
    SELECT RAISE(ABORT, 'STORE_NOT_IN_CUSTDATA: no store of CustData has these company and store names')
    WHERE (NEW.CorpName IS NOT OLD.CorpName OR NEW.CustName IS NOT OLD.CustName)
        AND IFNULL(NEW.CorpName, '') <> ''
        AND NOT EXISTS (SELECT 1 FROM CustData c WHERE c.CorpName = NEW.CorpName AND c.CustName = NEW.CustName)
        AND NOT (IFNULL(NEW.CustName, '') = '' AND EXISTS (SELECT 1 FROM CustData c WHERE c.CorpName = NEW.CorpName))
        AND NOT (IFNULL(OLD.CorpName, '') <> '' AND IFNULL(OLD.CustName, '') <> '' AND NEW.CustName = OLD.CustName
                 AND NOT EXISTS (SELECT 1 FROM CustData c WHERE c.CorpName = OLD.CorpName AND c.CustName = OLD.CustName)
                 AND EXISTS (SELECT 1 FROM CustData c WHERE c.CorpName = NEW.CorpName));
END;
CREATE TRIGGER TOV_StoreNames_Bill_Ins BEFORE INSERT ON Bill
BEGIN
    SELECT RAISE(ABORT, 'STORE_NAME_BLANKS: company and store names are written without blanks at either end')
    WHERE NEW.CorpName <> trim(NEW.CorpName, char(9, 10, 11, 12, 13, 32, 133, 160, 5760, 8192, 8193, 8194, 8195, 8196, 8197, 8198, 8199, 8200, 8201, 8202, 8232, 8233, 8239, 8287, 12288))
       OR NEW.CustName <> trim(NEW.CustName, char(9, 10, 11, 12, 13, 32, 133, 160, 5760, 8192, 8193, 8194, 8195, 8196, 8197, 8198, 8199, 8200, 8201, 8202, 8232, 8233, 8239, 8287, 12288));
    SELECT RAISE(ABORT, 'STORE_NOT_IN_CUSTDATA: no store of CustData has these company and store names')
    WHERE IFNULL(NEW.CorpName, '') <> ''
        AND NOT EXISTS (SELECT 1 FROM CustData c WHERE c.CorpName = NEW.CorpName AND c.CustName = NEW.CustName)
        AND NOT (IFNULL(NEW.CustName, '') = '' AND EXISTS (SELECT 1 FROM CustData c WHERE c.CorpName = NEW.CorpName));
END;
CREATE TRIGGER TOV_StoreNames_Bill_Upd BEFORE UPDATE OF CorpName, CustName ON Bill
BEGIN
    SELECT RAISE(ABORT, 'STORE_NAME_BLANKS: company and store names are written without blanks at either end')
    WHERE NEW.CorpName <> trim(NEW.CorpName, char(9, 10, 11, 12, 13, 32, 133, 160, 5760, 8192, 8193, 8194, 8195, 8196, 8197, 8198, 8199, 8200, 8201, 8202, 8232, 8233, 8239, 8287, 12288))
       OR NEW.CustName <> trim(NEW.CustName, char(9, 10, 11, 12, 13, 32, 133, 160, 5760, 8192, 8193, 8194, 8195, 8196, 8197, 8198, 8199, 8200, 8201, 8202, 8232, 8233, 8239, 8287, 12288));
    SELECT RAISE(ABORT, 'STORE_NOT_IN_CUSTDATA: no store of CustData has these company and store names')
    WHERE (NEW.CorpName IS NOT OLD.CorpName OR NEW.CustName IS NOT OLD.CustName)
        AND IFNULL(NEW.CorpName, '') <> ''
        AND NOT EXISTS (SELECT 1 FROM CustData c WHERE c.CorpName = NEW.CorpName AND c.CustName = NEW.CustName)
        AND NOT (IFNULL(NEW.CustName, '') = '' AND EXISTS (SELECT 1 FROM CustData c WHERE c.CorpName = NEW.CorpName))
        AND NOT (IFNULL(OLD.CorpName, '') <> '' AND IFNULL(OLD.CustName, '') <> '' AND NEW.CustName = OLD.CustName
                 AND NOT EXISTS (SELECT 1 FROM CustData c WHERE c.CorpName = OLD.CorpName AND c.CustName = OLD.CustName)
                 AND EXISTS (SELECT 1 FROM CustData c WHERE c.CorpName = NEW.CorpName));
END;
CREATE TRIGGER TOV_StoreNames_MQRight_Ins BEFORE INSERT ON MQRight
BEGIN
    SELECT RAISE(ABORT, 'STORE_NAME_BLANKS: company and store names are written without blanks at either end')
    WHERE NEW.CorpName <> trim(NEW.CorpName, char(9, 10, 11, 12, 13, 32, 133, 160, 5760, 8192, 8193, 8194, 8195, 8196, 8197, 8198, 8199, 8200, 8201, 8202, 8232, 8233, 8239, 8287, 12288))
       OR NEW.CustName <> trim(NEW.CustName, char(9, 10, 11, 12, 13, 32, 133, 160, 5760, 8192, 8193, 8194, 8195, 8196, 8197, 8198, 8199, 8200, 8201, 8202, 8232, 8233, 8239, 8287, 12288));
    SELECT RAISE(ABORT, 'STORE_NOT_IN_CUSTDATA: no store of CustData has these company and store names')
    WHERE IFNULL(NEW.CorpName, '') <> ''
        AND NOT EXISTS (SELECT 1 FROM CustData c WHERE c.CorpName = NEW.CorpName AND c.CustName = NEW.CustName)
        AND NOT (IFNULL(NEW.CustName, '') = '' AND EXISTS (SELECT 1 FROM CustData c WHERE c.CorpName = NEW.CorpName));
END;
CREATE TRIGGER TOV_StoreNames_MQRight_Upd BEFORE UPDATE OF CorpName, CustName ON MQRight
BEGIN
    SELECT RAISE(ABORT, 'STORE_NAME_BLANKS: company and store names are written without blanks at either end')
    WHERE NEW.CorpName <> trim(NEW.CorpName, char(9, 10, 11, 12, 13, 32, 133, 160, 5760, 8192, 8193, 8194, 8195, 8196, 8197, 8198, 8199, 8200, 8201, 8202, 8232, 8233, 8239, 8287, 12288))
       OR NEW.CustName <> trim(NEW.CustName, char(9, 10, 11, 12, 13, 32, 133, 160, 5760, 8192, 8193, 8194, 8195, 8196, 8197, 8198, 8199, 8200, 8201, 8202, 8232, 8233, 8239, 8287, 12288));
    SELECT RAISE(ABORT, 'STORE_NOT_IN_CUSTDATA: no store of CustData has these company and store names')
    WHERE (NEW.CorpName IS NOT OLD.CorpName OR NEW.CustName IS NOT OLD.CustName)
        AND IFNULL(NEW.CorpName, '') <> ''
        AND NOT EXISTS (SELECT 1 FROM CustData c WHERE c.CorpName = NEW.CorpName AND c.CustName = NEW.CustName)
        AND NOT (IFNULL(NEW.CustName, '') = '' AND EXISTS (SELECT 1 FROM CustData c WHERE c.CorpName = NEW.CorpName))
        AND NOT (IFNULL(OLD.CorpName, '') <> '' AND IFNULL(OLD.CustName, '') <> '' AND NEW.CustName = OLD.CustName
                 AND NOT EXISTS (SELECT 1 FROM CustData c WHERE c.CorpName = OLD.CorpName AND c.CustName = OLD.CustName)
                 AND EXISTS (SELECT 1 FROM CustData c WHERE c.CorpName = NEW.CorpName));
END;
